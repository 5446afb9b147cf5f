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
#include <map>
#include <memory>
#include <optional>
#include <string>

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

    // Always read-only while its long lines are shown cut.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // The file has lines too long to show whole: the buffer shows them cut
    // (long_lines.h) and a save writes the file as it was read.
    bool ShowsCutLines() const { return fileBytes_.has_value(); }

    // The IDE's mode as the buffer knows it: 1 while the IDE debugs, 0 in
    // BUILD mode.
    int debugMode() const { return debugMode_; }
    void SetDebugMode(int mode) { debugMode_ = mode != 0 ? 1 : 0; }

    // Line marks; lines count from 1. A line the buffer lacks has none.
    int LineFlags(int line) const;
    bool SetLineFlag(int line, MarkerFlag flag, bool on);

    // A mark that stays on its text line as lines are inserted or deleted
    // above it, and through a reload: its id (never given twice in the
    // process), or 0 when the line does not exist. A line that carries the
    // flag already keeps one mark of it.
    int AddLineMark(int line, MarkerFlag flag);
    // The line the mark is on now; -1 when it is gone.
    int LineOfMark(int id) const;
    // False when the mark was gone already.
    bool RemoveLineMark(int id);

signals:
    void settingsApplied();
    // Lines were inserted or deleted, or the file read again: marks may
    // stand on other line numbers now.
    void marksMoved();

private:
    void OnCloseDocument();
    bool loadBuffer(const QString &path);
    void watchClosing();

    struct HeldMark {
        MarkerFlag flag;
        int handle;  // the editor's marker handle
    };
    // A held mark's line before a reload; -1 when it was gone.
    std::map<int, int> heldMarkLines() const;

    std::unique_ptr<QsciScintilla> buffer_;
    std::map<int, HeldMark> marks_;
    EditorSection section_ = EditorSection::Default;
    EditorSettings settings_;
    KeywordTable keywords_;
    std::optional<timespec> diskTime_;
    std::optional<std::string> fileBytes_;
    // The file's time (none: no status) when the user last answered about
    // a change; none before any answer.
    std::optional<std::optional<timespec>> answeredTime_;
    bool watchingClose_ = false;
    int debugMode_ = 0;
    bool ready_ = false;  // new, or opened from its file
};

}  // namespace plover51
