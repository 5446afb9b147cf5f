#pragma once
// The editor's syntax colouring on QScintilla: the document's editor
// settings and keywords (syntax_colouring.h) styled into the view, with the
// settings' colours, background and font.

#include "plover51/editor/syntax_colouring.h"

#include <QFont>
#include <Qsci/qscilexercustom.h>

#include <vector>

namespace plover51 {

class ZSyntaxLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    // The lexer keeps its own copy of the settings and keywords, so a view
    // outliving its document for a moment still paints.
    ZSyntaxLexer(const EditorSettings &settings, const KeywordTable &keywords, QObject *parent = nullptr);

    void setRules(const EditorSettings &settings, const KeywordTable &keywords);
    void setEditorFont(const QFont &font);

    const char *language() const override { return "Plover"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    int styleBitsNeeded() const override { return 8; }
    void styleText(int start, int end) override;

    // The colour a style shows in.
    QColor styleColour(int style) const;

private:
    EditorSettings settings_;
    KeywordTable keywords_;
    SyntaxRules rules_;
    QFont font_;
    std::vector<std::uint8_t> styles_;
};

}  // namespace plover51
