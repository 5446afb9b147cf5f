#pragma once
// A source or text file open in the editor. The document owns the text
// buffer (an editor that is never shown; every view shares its text, undo,
// read-only state and line marks), the editor settings of its kind of file
// with their keywords, and the file's time on disk as last read or saved,
// so that a change made outside the editor is noticed. It tells the main
// frame when it opens, saves, reloads and closes.

#include "platform/messages.h"
#include "platform/qt/document.h"
#include "plover51/editor/editor_settings.h"
#include "plover51/editor/keyword_table.h"
#include "plover51/editor/marker_geometry.h"

#include <QByteArray>
#include <QPointer>

#include <ctime>
#include <memory>
#include <optional>

class QsciScintilla;

namespace plover51 {

// The document a message is about (1371, 1409); null once it is gone.
struct DocumentPayload : platform::MessagePayload {
    explicit DocumentPayload(platform::Document *d) : document(d) {}
    QPointer<platform::Document> document;
};

// Hints of updateAllViews.
enum SourceHint : int { HintNone = 0, HintOptionsChanged = 1, HintReloaded = 2 };

class ZSourceDoc : public platform::Document {
    Q_OBJECT
public:
    explicit ZSourceDoc(QObject *parent = nullptr);
    ~ZSourceDoc() override;

    // The text buffer the views share.
    QsciScintilla &buffer() const { return *buffer_; }
    QByteArray text() const;
    int lineCount() const;

    bool newDocument() override;
    bool openDocument(const QString &path) override;
    bool saveDocument(const QString &path) override;
    // A modified document asks whether to save it first.
    bool canClose() override;

    // Saves to path, or without one asks for a name first (proposing one);
    // replace makes the new name the document's. False when cancelled or
    // failed.
    bool DoSave(const QString &path, bool replace = true);
    // The editor settings of the path's kind of file, or without a path of
    // the template's, with their keyword file.
    void ApplyEditorSettings(const QString &path);
    EditorSection section() const { return section_; }
    const EditorSettings &settings() const { return settings_; }
    const KeywordTable &keywords() const { return keywords_; }

    // True when the file's time differs from the one last read or saved,
    // or its status cannot be read.
    bool IsChangedOnDisk() const;
    // Changed on disk, and not as it was when the user last answered about
    // it: a file that could not be read again is asked about once, until
    // it changes again.
    bool IsChangeToAskAbout() const;
    // The user has answered about the file as it is now.
    void NoteChangeAnswered();
    // The file's text replaces the buffer's; the read-only state stays.
    bool ReloadFromDisk();
    // Takes the file's present time as the known one.
    void RecordDiskTime();
    void RefreshTitles();

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // Line marks; lines count from 1. A line the buffer lacks has none.
    int LineFlags(int line) const;
    bool SetLineFlag(int line, MarkerFlag flag, bool on);

signals:
    void settingsApplied();

private:
    void OnCloseDocument();
    bool loadBuffer(const QString &path);
    void watchClosing();

    std::unique_ptr<QsciScintilla> buffer_;
    EditorSection section_ = EditorSection::Default;
    EditorSettings settings_;
    KeywordTable keywords_;
    std::optional<timespec> diskTime_;
    // The file's time (none: no status) when the user last answered about
    // a change; none before any answer.
    std::optional<std::optional<timespec>> answeredTime_;
    bool watchingClose_ = false;
    bool ready_ = false;  // new, or opened from its file
};

}  // namespace plover51
