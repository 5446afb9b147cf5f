#pragma once
// A source or text file open in the editor: its bytes, and the time the
// file had on disk when it was last read or saved, so that a change made
// outside the editor is noticed. The view shows the bytes in an editor.

#include "platform/qt/document.h"

#include <QByteArray>

#include <ctime>
#include <optional>

class QsciScintilla;

namespace plover51 {

class ZSourceDoc : public platform::Document {
    Q_OBJECT
public:
    using platform::Document::Document;

    const QByteArray &text() const { return text_; }
    // Edits from a view: the text is modified.
    void setText(const QByteArray &text);

    bool newDocument() override;
    bool openDocument(const QString &path) override;
    bool saveDocument(const QString &path) override;
    // A modified source asks whether to save it first.
    bool canClose() override;

    // True when the file's modification time differs from the one read or
    // saved; statusFailed (when given) tells that the file's status could
    // not be read.
    bool IsChangedOnDisk(bool *statusFailed = nullptr) const;
    bool ReloadFromDisk();
    // Takes the file's present time as the known one.
    void RecordDiskTime();

signals:
    // The text changed from outside the views (a reload).
    void textReplaced();

private:
    std::optional<timespec> diskTime() const;

    QByteArray text_;
    std::optional<timespec> diskTime_;
};

// The editor window of a source.
QsciScintilla *CreateSourceView(ZSourceDoc &document);

}  // namespace plover51
