/*
 * Holds a source as raw bytes together with the modification time its file had when last read,
 * saved or recorded. Edits travel from the editor widget through setText, which marks the document
 * modified; a reload travels the other way through the textReplaced signal. Text crosses between
 * bytes and widget as Latin-1 in both directions, so bytes above 127 survive a load and a save. A
 * change on disk is noticed by comparing the recorded time with a fresh stat of the path.
 */
#include "plover51/shell/source_doc.h"

#include "platform/prompter.h"
#include "plover51/shell/file_store.h"
#include "plover51/shell/message_boxes.h"

#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>

namespace plover51 {

namespace {

// Far past any 8051 source, and still a bound.
constexpr std::size_t MaxSourceBytes = std::size_t{256} << 20;

// Nanoseconds count too, so two writes within the same second still differ where the file system
// records them.
bool sameTime(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

void ZSourceDoc::setText(const QByteArray &text)
{
    // Equal text returns early, so a view that reports what the document already holds does not
    // mark it modified.
    if (text == text_)
        return;
    text_ = text;
    setModified(true);
}

bool ZSourceDoc::newDocument()
{
    text_.clear();
    // With no recorded time, any file later found at the path counts as changed.
    diskTime_.reset();
    return true;
}

bool ZSourceDoc::openDocument(const QString &path)
{
    const FileBytes file = ReadFileBytes(path.toStdString(), MaxSourceBytes);
    // Failure returns before text_ and diskTime_ are touched, so a failed reload keeps the text
    // being edited.
    if (file.status != FileReadStatus::Read) {
        FormatMessageBox(MB_ICONERROR, "Unable to open \"%s\"", path.toStdString().c_str());
        return false;
    }
    text_ = QByteArray(reinterpret_cast<const char *>(file.bytes.data()), static_cast<qsizetype>(file.bytes.size()));
    // The time is taken from the path given, not through diskTime(), which goes by path(); this
    // method does not set that.
    diskTime_ = [&] {
        struct stat info {};
        return ::stat(path.toStdString().c_str(), &info) == 0 ? std::optional<timespec>(info.st_mtim) : std::nullopt;
    }();
    return true;
}

bool ZSourceDoc::saveDocument(const QString &path)
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(text_.constData());
    if (!SaveFileBytes(path.toStdString(), std::span(data, static_cast<std::size_t>(text_.size())))) {
        FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to save \"%s\"", path.toStdString().c_str());
        return false;
    }
    // The path must be set before RecordDiskTime, which stats path(); after a save under a new
    // name the old file's time would be recorded otherwise. A failed save has returned by now,
    // with path and modified state as they were.
    setPath(path);
    setModified(false);
    RecordDiskTime();
    return true;
}

bool ZSourceDoc::canClose()
{
    if (!isModified())
        return true;
    // A document without a path is named by its title in the question.
    const std::string name = (path().isEmpty() ? title() : path()).toStdString();
    switch (FormatMessageBox(MB_ICONWARNING | MB_YESNOCANCEL, "Save changes to %s?", name.c_str())) {
    case platform::Answer::Yes: return !path().isEmpty() && saveDocument(path());
    case platform::Answer::No: return true;
    // Cancel, or any answer but Yes and No, keeps the document open.
    default: return false;
    }
}

std::optional<timespec> ZSourceDoc::diskTime() const
{
    struct stat info {};
    if (path().isEmpty() || ::stat(path().toStdString().c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mtim;
}

bool ZSourceDoc::IsChangedOnDisk(bool *statusFailed) const
{
    if (statusFailed != nullptr)
        *statusFailed = false;
    if (path().isEmpty())
        return false;
    const std::optional<timespec> now = diskTime();
    // A file that is gone is not reported as changed; the caller learns of it through statusFailed
    // alone.
    if (!now) {
        if (statusFailed != nullptr)
            *statusFailed = true;
        return false;
    }
    // Any difference counts, an older time as well, as when a backup is copied back.
    return !diskTime_ || !sameTime(*now, *diskTime_);
}

bool ZSourceDoc::ReloadFromDisk()
{
    if (!openDocument(path()))
        return false;
    // This does not ask about unsaved edits: they are replaced. The flag is cleared before the
    // signal, so views that listen already find an unmodified document.
    setModified(false);
    emit textReplaced();
    return true;
}

void ZSourceDoc::RecordDiskTime() { diskTime_ = diskTime(); }

QsciScintilla *CreateSourceView(ZSourceDoc &document)
{
    auto *view = new QsciScintilla;
    // One byte per character, to match the Latin-1 conversions below: byte 0xE9 becomes U+00E9 in
    // the view and 0xE9 again in the document.
    view->setUtf8(false);
    view->setMarginWidth(0, QStringLiteral("00000"));
    view->setMarginLineNumbers(0, true);
    // The first text is set before textChanged is connected, so filling the view does not pass
    // through setText.
    view->setText(QString::fromLatin1(document.text()));
    view->setModified(false);
    QObject::connect(view, &QsciScintilla::textChanged, &document,
                     [view, &document] { document.setText(view->text().toLatin1()); });
    QObject::connect(&document, &ZSourceDoc::textReplaced, view, [view, &document] {
        // Without the blocker, setting the text would emit textChanged and send the view's
        // contents back into the document in the middle of the reload.
        const QSignalBlocker quiet(view);
        view->setText(QString::fromLatin1(document.text()));
    });
    return view;
}

}  // namespace plover51
