/*
 * Keeps one source text in a Scintilla buffer that its views share, and moves it between that
 * buffer and the disk. Opening applies the settings, fills the buffer, clears the undo history and
 * records the file's time, which later checks compare with the disk. When a file has lines too
 * long to show, its real bytes are held beside the cut text and are what a save writes. Line marks
 * are Scintilla markers; those added with an id also keep a marker handle, which finds their line
 * after edits.
 */
#include "plover51/editor/source_doc.h"

#include "platform/files.h"
#include "platform/qt/document_manager.h"
#include "plover51/editor/editor_access.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/editor/long_lines.h"
#include "plover51/editor/save_name.h"
#include "plover51/editor/source_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/multi_doc_template.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/wait_cursor.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>

namespace plover51 {

namespace {

// Far past any 8051 source, and still a bound.
constexpr std::size_t MaxSourceBytes = std::size_t{256} << 20;

bool sameTime(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Empty both for a document without a path and for a file that cannot be examined, so callers
// treat a missing file as a state of its own.
std::optional<timespec> fileTime(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(path.toStdString().c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mtim;
}

void sendPath(unsigned id, const QString &path)
{
    platform::sendMessage(MainFrameHandle(), id, 0, 0, std::make_shared<platform::TextPayload>(path.toStdString()));
}

// The line ends new lines get: those of the file's first line.
QsciScintilla::EolMode eolModeOf(const QByteArray &text)
{
    // In "a\r\nb" the CR at 1 is directly before the LF at 2, which means Windows; in "a\rb\n" the
    // LF is at 3, which means Mac. Text without any line end counts as Unix.
    const qsizetype end = text.indexOf('\n');
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0 && (end < 0 || cr < end))
        return cr + 1 == end ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    return QsciScintilla::EolUnix;
}

}  // namespace

ZSourceDoc::ZSourceDoc(QObject *parent) : platform::Document(parent), buffer_(std::make_unique<QsciScintilla>())
{
    buffer_->setUtf8(false);
    buffer_->setEolMode(QsciScintilla::EolUnix);
    connect(buffer_.get(), &QsciScintilla::modificationChanged, this, [this](bool on) { setModified(on); });
    // Every view shares the buffer's text, so its editor hears of every
    // line inserted or deleted, in whichever view.
    connect(buffer_.get(), &QsciScintilla::linesChanged, this, [this] {
        // Only marks with an id are tracked from outside by line, so without them there is nothing
        // to announce.
        if (!marks_.empty())
            emit marksMoved();
    });
}

ZSourceDoc::~ZSourceDoc() = default;

QByteArray ZSourceDoc::text() const
{
    const auto length = static_cast<qsizetype>(buffer_->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    QByteArray bytes(length, Qt::Uninitialized);
    // The length passed counts a terminating NUL, which lands in the byte QByteArray keeps past
    // its size. An empty text needs no call.
    if (length > 0)
        buffer_->SendScintilla(QsciScintilla::SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    return bytes;
}

int ZSourceDoc::lineCount() const { return static_cast<int>(buffer_->SendScintilla(QsciScintilla::SCI_GETLINECOUNT)); }

void ZSourceDoc::watchClosing()
{
    // Without a template or manager the flag stays unset, so the next newDocument() or
    // openDocument() tries again; once connected, a second connection would run OnCloseDocument()
    // twice.
    if (watchingClose_ || docTemplate() == nullptr || docTemplate()->manager() == nullptr)
        return;
    watchingClose_ = true;
    connect(docTemplate()->manager(), &platform::DocumentManager::documentClosing, this,
            [this](platform::Document *document) {
                // The manager's signal names whichever document is closing, so others have to be
                // filtered out.
                if (document == this)
                    OnCloseDocument();
            });
}

bool ZSourceDoc::newDocument()
{
    watchClosing();
    buffer_->SendScintilla(QsciScintilla::SCI_CLEARALL);
    // Emptied after the clearing, or undo could bring the old text back; the save point then marks
    // the empty text as unmodified.
    buffer_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    buffer_->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    diskTime_.reset();
    ApplyEditorSettings(QString());
    ready_ = true;
    return true;
}

bool ZSourceDoc::loadBuffer(const QString &path)
{
    // A failed read returns before the buffer is touched, so the text and marks already there
    // stay.
    platform::FileRead file = platform::readWholeFile(path.toStdString(), MaxSourceBytes);
    if (!file.ok()) {
        FormatMessageBox(MB_ICONERROR, "Unable to open \"%s\"", path.toStdString().c_str());
        return false;
    }
    std::optional<CutLines> cut = CutLongLines(file.bytes);
    const std::string &shown = cut ? cut->text : file.bytes;
    // fromRawData() does not copy: file.bytes or cut->text must stay in place until Scintilla has
    // taken the text below.
    const QByteArray bytes = QByteArray::fromRawData(shown.data(), static_cast<qsizetype>(shown.size()));
    // Scintilla ignores text changes while the document is read-only, so a lock left by an earlier
    // cut file has to go first.
    buffer_->setReadOnly(false);
    buffer_->setEolMode(eolModeOf(bytes));
    buffer_->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, 0, buffer_->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    // The explicit size lets a text with NUL bytes in it go in whole.
    buffer_->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                           bytes.constData());
    // Drops the bytes of an earlier load, or the next save would write them instead of the new
    // text.
    fileBytes_.reset();
    if (cut) {
        // The text shown is not the file's: it may not be edited, and a
        // save writes what was read.
        fileBytes_ = std::move(file.bytes);
        buffer_->setReadOnly(true);
        FormatMessageBox(MB_ICONWARNING,
                         "\"%s\" has a line of %zu characters, longer than the editor shows.\r\n"
                         "It is open read-only, with each line cut after %zu characters. "
                         "Saving it writes the file unchanged.",
                         path.toStdString().c_str(), cut->longest, MaxShownLineLength);
    }
    return true;
}

bool ZSourceDoc::openDocument(const QString &path)
{
    watchClosing();
    ApplyEditorSettings(path);
    if (!loadBuffer(path))
        return false;
    // Loading counts as an edit in Scintilla, so without these two calls undo could empty the
    // document and it would open as modified.
    buffer_->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    buffer_->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    diskTime_ = fileTime(path);
    // A file whose time cannot be read fails to open, as there would be nothing to compare later
    // changes with.
    if (!diskTime_)
        return false;
    // Only a document that opened is announced, and by a guarded
    // reference: one discarded before the message is handled arrives null.
    platform::postMessage(MainFrameHandle(), WM_PM_DOC_OPENED, 0, 0, std::make_shared<DocumentPayload>(this));
    ready_ = true;
    return true;
}

bool ZSourceDoc::saveDocument(const QString &path)
{
    // The array stays in scope until saveFile() has run, because the view below points into it.
    const QByteArray shown = fileBytes_ ? QByteArray() : text();
    const std::string_view bytes = fileBytes_
        ? std::string_view(*fileBytes_)
        : std::string_view(shown.constData(), static_cast<std::size_t>(shown.size()));
    if (platform::saveFile(path.toStdString(), bytes) != platform::FileError::None) {
        // The old file stays, and so does the modified state.
        FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to save \"%s\"", path.toStdString().c_str());
        return false;
    }
    // Moving the save point makes the buffer report itself unmodified, which reaches setModified()
    // through the constructor's connection.
    buffer_->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    sendPath(WM_PM_DOC_SAVED, path);
    // The path may be a new one that selects another settings section, so the settings are read
    // again.
    ApplyEditorSettings(path);
    updateAllViews(nullptr, HintNone);
    // Taken after the write, so that the document's own save does not look like a change from
    // outside.
    diskTime_ = fileTime(path);
    RefreshTitles();
    return diskTime_.has_value();
}

void ZSourceDoc::OnCloseDocument()
{
    // A document whose file never opened was never announced either.
    if (ready_)
        sendPath(WM_PM_DOC_CLOSED, path());
}

bool ZSourceDoc::canClose()
{
    // Takes the state straight from the buffer, so the question does not depend on an earlier
    // signal.
    setModified(buffer_->isModified());
    if (!isModified())
        return true;
    const std::string name = (path().isEmpty() ? title() : path()).toStdString();
    switch (FormatMessageBox(MB_ICONWARNING | MB_YESNOCANCEL, "Save changes to %s?", name.c_str())) {
    // A document without a path gets the file dialog in DoSave(); cancelling that, or a failed
    // save, returns false and keeps the document open.
    case platform::Answer::Yes: return DoSave(path());
    case platform::Answer::No: return true;
    default: return false;
    }
}

// An empty path asks for a name. With replace the document moves to the chosen path; without it a
// copy is written and the document keeps its own.
bool ZSourceDoc::DoSave(const QString &path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        const QString extensions = docTemplate() != nullptr ? FirstFilterExtension(*docTemplate()) : QString();
        const QString proposed = QString::fromStdString(
            ProposedSaveName(this->path().toStdString(), title().toStdString(), extensions.toStdString(), replace));
        QFileDialog dialog(firstView(), replace ? QStringLiteral("Save As") : QStringLiteral("Save Copy As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        target = dialog.selectedFiles().constFirst();
    }
    WaitCursor wait;
    if (!saveDocument(target))
        return false;
    // The path changes only after a successful save, so a failure leaves the document on its old
    // file. The titles are refreshed again because saveDocument() did so with the old path.
    if (replace && target != this->path()) {
        setPath(target);
        RefreshTitles();
    }
    return true;
}

void ZSourceDoc::ApplyEditorSettings(const QString &path)
{
    const int templateId = docTemplate() != nullptr ? docTemplate()->id() : 0;
    // Without a path the document's template chooses the section; with one the path does.
    section_ = path.isEmpty() ? EditorSectionForTemplate(templateId) : EditorSectionForPath(path.toStdString());
    settings_ = ReadEditorSettings(section_);
    const std::string keywordFile = ResolveKeywordFile(settings_.keywords, InstallDirectory(),
                                                       QCoreApplication::applicationDirPath().toStdString());
    keywords_ = KeywordTable::load(keywordFile, settings_.keyword, settings_.caseSensitive != 0);
    if (!keywords_.problem().empty())
        platform::postMessage(MainFrameHandle(), WM_SHOW_STATUS_TEXT, 0, 0,
                              std::make_shared<platform::TextPayload>(keywords_.problem()));
    buffer_->setTabWidth(settings_.tabSize);
    buffer_->setIndentationsUseTabs(settings_.keepTabs != 0);
    buffer_->setAutoIndent(settings_.autoIndent != 0);
    // Emitted last, so listeners find the new settings and keywords already in place.
    emit settingsApplied();
}

bool ZSourceDoc::IsChangedOnDisk() const
{
    if (path().isEmpty())
        return false;
    const std::optional<timespec> now = fileTime(path());
    // Any difference in time counts, not just a later one, so an older file copied over this one
    // is noticed. A missing file counts as changed too.
    return !now || !diskTime_ || !sameTime(*now, *diskTime_);
}

bool ZSourceDoc::IsChangeToAskAbout() const
{
    if (!IsChangedOnDisk())
        return false;
    // Two levels of optional: the outer is empty until an answer has been noted, the inner is
    // empty if the file was missing at that moment.
    if (!answeredTime_)
        return true;
    const std::optional<timespec> now = fileTime(path());
    const std::optional<timespec> &answered = *answeredTime_;
    // After an answer, the same time stays quiet; a new time, a file that vanished or one that
    // came back asks again.
    return now.has_value() != answered.has_value() || (now && !sameTime(*now, *answered));
}

void ZSourceDoc::NoteChangeAnswered() { answeredTime_ = fileTime(path()); }

bool ZSourceDoc::ReloadFromDisk()
{
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    // The marks stay on their line numbers, the held ones under their ids.
    const std::map<int, int> held = heldMarkLines();
    std::vector<int> flags(static_cast<std::size_t>(lineCount()));
    for (std::size_t line = 0; line < flags.size(); ++line)
        flags[line] = LineFlags(static_cast<int>(line) + 1);
    // Held marks are taken out of the flag words, or they would be set twice: once without an id
    // and once under it.
    for (const auto &[id, line] : held)
        if (line > 0)
            flags[static_cast<std::size_t>(line - 1)] &= ~marks_.at(id).flag;
    const bool loaded = loadBuffer(path());
    if (loaded) {
        buffer_->SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, -1);
        // SetLineFlag() refuses lines past the new end, so marks there are dropped when the file
        // got shorter.
        for (std::size_t line = 0; line < flags.size(); ++line)
            for (MarkerFlag flag : MarkerDrawOrder)
                if ((flags[line] & flag) != 0)
                    SetLineFlag(static_cast<int>(line) + 1, flag, true);
        for (const auto &[id, line] : held) {
            HeldMark &mark = marks_.at(id);
            if (line < 1 || line > lineCount()) {
                marks_.erase(id);
                continue;
            }
            mark.handle = static_cast<int>(
                buffer_->SendScintilla(QsciScintilla::SCI_MARKERADD, line - 1, MarkerNumber(mark.flag)));
        }
        updateAllViews(nullptr, HintReloaded);
        if (!marks_.empty())
            emit marksMoved();
    }
    const std::optional<timespec> now = fileTime(path());
    // If the time cannot be read, the old one stays and the document still counts as changed on
    // disk.
    if (loaded && now) {
        diskTime_ = now;
        buffer_->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
        sendPath(WM_PM_DOC_SAVED, path());
    }
    setReadOnly(readOnly);
    return loaded && now;
}

// Accepts the file's present time without loading it, so IsChangedOnDisk() stays false until an
// existing file changes again.
void ZSourceDoc::RecordDiskTime() { diskTime_ = fileTime(path()); }

void ZSourceDoc::RefreshTitles()
{
    if (QWidget *view = firstView())
        if (auto *frame = qobject_cast<ZSourceFrame *>(view->parentWidget()))
            frame->OnUpdateFrameTitle();
    platform::postMessage(MainFrameHandle(), WM_UPDATE_FRAME_TITLE);
}

bool ZSourceDoc::isReadOnly() const { return buffer_->isReadOnly(); }

// A text with cut lines stays locked whatever is asked, as edits to it could not be saved.
void ZSourceDoc::setReadOnly(bool readOnly) { buffer_->setReadOnly(readOnly || fileBytes_.has_value()); }

int ZSourceDoc::LineFlags(int line) const
{
    if (line < 1 || line > lineCount())
        return 0;
    // Lines count from 1 here and from 0 in Scintilla, whose answer has bit n set for marker
    // number n.
    return FlagsOfMarkerMask(static_cast<unsigned>(buffer_->SendScintilla(QsciScintilla::SCI_MARKERGET, line - 1)));
}

bool ZSourceDoc::SetLineFlag(int line, MarkerFlag flag, bool on)
{
    if (line < 1 || line > lineCount())
        return false;
    // A mark is on a line once, however often it is set.
    const bool present = (LineFlags(line) & flag) != 0;
    if (on && !present)
        buffer_->SendScintilla(QsciScintilla::SCI_MARKERADD, line - 1, MarkerNumber(flag));
    else if (!on && present)
        buffer_->SendScintilla(QsciScintilla::SCI_MARKERDELETE, line - 1, MarkerNumber(flag));
    // True means the line exists, even if the mark was already as asked.
    return true;
}

std::map<int, int> ZSourceDoc::heldMarkLines() const
{
    std::map<int, int> lines;
    for (const auto &[id, mark] : marks_)
        lines[id] = LineOfMark(id);
    return lines;
}

int ZSourceDoc::AddLineMark(int line, MarkerFlag flag)
{
    if (line < 1 || line > lineCount())
        return 0;
    // A second request for the same flag and line returns the same id, so one RemoveLineMark()
    // ends it for everyone holding that id.
    for (const auto &[id, mark] : marks_)
        if (mark.flag == flag && LineOfMark(id) == line)
            return id;
    // A mark of the flag set without an id makes way for one with an id.
    if ((LineFlags(line) & flag) != 0)
        buffer_->SendScintilla(QsciScintilla::SCI_MARKERDELETE, line - 1, MarkerNumber(flag));
    // The counter is shared by all documents, so an id belongs to one mark in one document; it
    // starts at 1, leaving 0 to mean failure.
    static int lastId = 0;
    const int id = ++lastId;
    const auto handle = static_cast<int>(buffer_->SendScintilla(QsciScintilla::SCI_MARKERADD, line - 1, MarkerNumber(flag)));
    if (handle < 0)
        return 0;
    marks_[id] = HeldMark{flag, handle};
    return id;
}

int ZSourceDoc::LineOfMark(int id) const
{
    const auto it = marks_.find(id);
    if (it == marks_.end())
        return -1;
    // The handle follows its marker as lines are inserted or deleted above it; a negative answer
    // means the marker is gone, though its id may still be held.
    const long line = buffer_->SendScintilla(QsciScintilla::SCI_MARKERLINEFROMHANDLE, it->second.handle);
    return line < 0 ? -1 : static_cast<int>(line) + 1;
}

bool ZSourceDoc::RemoveLineMark(int id)
{
    const auto it = marks_.find(id);
    if (it == marks_.end())
        return false;
    // Asked before the erase, as LineOfMark() needs the entry. The id is forgotten either way, and
    // the result tells whether its marker was still in the text.
    const bool present = LineOfMark(id) > 0;
    if (present)
        buffer_->SendScintilla(QsciScintilla::SCI_MARKERDELETEHANDLE, it->second.handle);
    marks_.erase(it);
    return present;
}

}  // namespace plover51
