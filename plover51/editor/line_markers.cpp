#include "plover51/editor/line_markers.h"

#include "platform/qt/document_manager.h"
#include "plover51/editor/editor_access.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/document_lookup.h"

namespace plover51 {

namespace {

LineMark g_buildError;
LineMark g_find;
LineMark g_execution;

ZSourceDoc *openSource(const QString &path)
{
    platform::DocumentManager *documents = Documents();
    platform::Document *document = nullptr;
    if (documents != nullptr && !path.isEmpty() && FindOpenDocument(*documents, path, document))
        return qobject_cast<ZSourceDoc *>(document);
    return nullptr;
}

int clearMark(LineMark &mark, MarkerFlag flag)
{
    ZSourceDoc *document = openSource(mark.path);
    if (document != nullptr)
        document->SetLineFlag(mark.line, flag, false);
    mark = LineMark{};
    return document != nullptr ? 1 : 0;
}

int showMark(LineMark &mark, MarkerFlag flag, ZSourceView *view, int line)
{
    clearMark(mark, flag);
    if (view == nullptr || view->document() == nullptr)
        return 0;
    ZSourceDoc &document = *view->document();
    if (!document.SetLineFlag(line, flag, true))
        return 0;
    mark = LineMark{document.path(), line};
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

const LineMark &BuildErrorMark() { return g_buildError; }
const LineMark &FindMark() { return g_find; }
const LineMark &ExecutionMark() { return g_execution; }

int ShowBuildErrorLine(ZSourceView *view, int line) { return showMark(g_buildError, BuildErrorFlag, view, line); }
int ClearBuildErrorLine() { return clearMark(g_buildError, BuildErrorFlag); }
int ShowFindLine(ZSourceView *view, int line) { return showMark(g_find, FindFlag, view, line); }
int ClearFindLine() { return clearMark(g_find, FindFlag); }

int ShowExecutionLine(const QString &path, int line)
{
    ZSourceView *view = openedView(path);
    return view != nullptr ? showMark(g_execution, ExecutionFlag, view, line) : 0;
}

int ClearExecutionLine() { return clearMark(g_execution, ExecutionFlag); }

int ShowBreakpointLine(const QString &path, int line)
{
    ZSourceView *view = openedView(path);
    if (view == nullptr || view->document() == nullptr)
        return 0;
    return view->document()->SetLineFlag(line, BreakpointFlag, true) ? 1 : 0;
}

int ClearBreakpointLine(const QString &path, int line)
{
    ZSourceDoc *document = openSource(path);
    return document != nullptr && document->SetLineFlag(line, BreakpointFlag, false) ? 1 : 0;
}

}  // namespace plover51
