/*
 * Sets, finds and clears marks on source lines through the ids that documents give them. The build
 * error, find and execution marks are each remembered in a file-level slot, and showing one clears
 * its predecessor first. Breakpoint marks have no slot: the caller keeps the id and passes it back
 * with the path. Showing an execution or breakpoint mark opens the file, while clearing or
 * locating a mark works only on documents already open.
 */
#include "plover51/editor/line_markers.h"

#include "platform/qt/document_manager.h"
#include "plover51/editor/editor_access.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/document_lookup.h"

#include <QPointer>
#include <Qsci/qsciscintilla.h>

namespace plover51 {

namespace {

// A remembered mark: its document and the mark's id there.
struct HeldMark {
    QPointer<ZSourceDoc> document;
    // 0 stands for no mark, the same value AddLineMark gives when it fails.
    int id = 0;
};

HeldMark g_buildError;
HeldMark g_find;
HeldMark g_execution;

// Gives null when the path is empty, the file is not open, or the open document is not a source;
// it never opens anything.
ZSourceDoc *openSource(const QString &path)
{
    platform::DocumentManager *documents = Documents();
    platform::Document *document = nullptr;
    if (documents != nullptr && !path.isEmpty() && FindOpenDocument(*documents, path, document))
        return qobject_cast<ZSourceDoc *>(document);
    return nullptr;
}

// The mark's document while it is open; null once it is closed, even
// before it is deleted.
ZSourceDoc *documentOf(const HeldMark &mark)
{
    platform::DocumentManager *documents = Documents();
    if (mark.document.isNull() || documents == nullptr || !documents->documents().contains(mark.document.data()))
        return nullptr;
    return mark.document;
}

// Asks the document for the line each time, because edits above the mark move it.
LineMark whereIs(const HeldMark &mark)
{
    if (documentOf(mark) == nullptr)
        return {};
    const int line = mark.document->LineOfMark(mark.id);
    return line > 0 ? LineMark{mark.document->path(), line} : LineMark{};
}

// The slot is emptied even when the document is already closed. The result tells whether the
// document was still open, not whether the mark was found in it.
int clearMark(HeldMark &mark)
{
    ZSourceDoc *document = documentOf(mark);
    if (document != nullptr)
        document->RemoveLineMark(mark.id);
    mark = HeldMark{};
    return document != nullptr ? 1 : 0;
}

int showMark(HeldMark &mark, MarkerFlag flag, ZSourceView *view, int line)
{
    // The old mark goes before the new one is tried, so a null view or a line that does not exist
    // gives 0 and leaves no mark at all.
    clearMark(mark);
    if (view == nullptr || view->document() == nullptr)
        return 0;
    ZSourceDoc &document = *view->document();
    const int id = document.AddLineMark(line, flag);
    if (id == 0)
        return 0;
    // Both parts are kept, since an id means something only within its own document.
    mark = HeldMark{&document, id};
    view->ShowMarkedLine(line);
    return 1;
}

// The first view of the file's document once it is open, when that is a
// source view.
ZSourceView *openedView(const QString &path)
{
    platform::DocumentManager *documents = Documents();
    platform::Document *document = documents != nullptr ? documents->openDocumentFile(path) : nullptr;
    return document != nullptr ? qobject_cast<ZSourceView *>(document->firstView()) : nullptr;
}

}  // namespace

LineMark BuildErrorMark() { return whereIs(g_buildError); }
LineMark FindMark() { return whereIs(g_find); }
LineMark ExecutionMark() { return whereIs(g_execution); }

// Each kind has its own slot and flag, so showing a find hit leaves the build error and execution
// marks alone.
int ShowBuildErrorLine(ZSourceView *view, int line) { return showMark(g_buildError, BuildErrorFlag, view, line); }
int ClearBuildErrorLine() { return clearMark(g_buildError); }
int ShowFindLine(ZSourceView *view, int line) { return showMark(g_find, FindFlag, view, line); }
int ClearFindLine() { return clearMark(g_find); }

// When the file gives no source view, showMark is not reached and the previous execution mark
// stays.
int ShowExecutionLine(const QString &path, int line)
{
    ZSourceView *view = openedView(path);
    return view != nullptr ? showMark(g_execution, ExecutionFlag, view, line) : 0;
}

// The result speaks only of the remembered mark: it can be 0 although the sweep below removed a
// marker from some open source.
int ClearExecutionLine()
{
    const int result = clearMark(g_execution);
    // There is one execution point: a mark left anywhere else is stale.
    if (platform::DocumentManager *documents = Documents())
        for (platform::Document *document : documents->documents())
            if (auto *source = qobject_cast<ZSourceDoc *>(document))
                source->buffer().SendScintilla(QsciScintilla::SCI_MARKERDELETEALL, MarkerNumber(ExecutionFlag));
    return result;
}

// Reduces the mark's id to 1 or 0; a caller that must find the mark again later uses
// MarkBreakpointLine.
int ShowBreakpointLine(const QString &path, int line) { return MarkBreakpointLine(path, line) != 0 ? 1 : 0; }

// Works by the line as it is now. After lines were inserted above a breakpoint, the line it was
// set on no longer names it, while ClearBreakpointMark still does by id.
int ClearBreakpointLine(const QString &path, int line)
{
    ZSourceDoc *document = openSource(path);
    return document != nullptr && document->SetLineFlag(line, BreakpointFlag, false) ? 1 : 0;
}

int MarkBreakpointLine(const QString &path, int line)
{
    ZSourceView *view = openedView(path);
    if (view == nullptr || view->document() == nullptr)
        return 0;
    // The document is marked directly and ShowMarkedLine is not called, which is why the caret
    // stays where it is.
    return view->document()->AddLineMark(line, BreakpointFlag);
}

// -1 for a file that is not open keeps the caller from taking the answer for a line, as lines
// count from 1.
int BreakpointMarkLine(const QString &path, int id)
{
    ZSourceDoc *document = openSource(path);
    return document != nullptr ? document->LineOfMark(id) : -1;
}

int ClearBreakpointMark(const QString &path, int id)
{
    ZSourceDoc *document = openSource(path);
    return document != nullptr && document->RemoveLineMark(id) ? 1 : 0;
}

}  // namespace plover51
