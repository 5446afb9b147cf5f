#pragma once
// The Syntax Coloring dialog of one editor section: the five colours with
// their samples on the background colour, case sensitivity, colouring on
// or off, and the two pairs of comment delimiters.

#include "plover51/editor/editor_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace plover51 {

class ZSyntaxColoringDlg : public QDialog {
    Q_OBJECT
public:
    // Which colour a button changes.
    enum Colour : int { KeywordColour, QuoteColour, CommentColour, DefaultTextColour, BackgroundColour };

    ZSyntaxColoringDlg(EditorSection section, QWidget *parent = nullptr);

    Rgb colour(Colour which) const { return colours_.at(which); }
    // The colour dialog's choice: kept, and the samples repainted.
    void setColour(Colour which, Rgb colour);

    void accept() override;

private:
    void paintSamples();

    EditorSection section_;
    std::array<Rgb, 5> colours_{};
    std::array<QLabel *, 5> samples_{};
    QCheckBox *caseSensitive_ = nullptr;
    QCheckBox *colouring_ = nullptr;
    std::array<QLineEdit *, 4> delimiters_{};
};

}  // namespace plover51
