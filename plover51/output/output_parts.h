#pragma once
// The Output bar, the error document and Find in Files plugged into the
// main IDE: the bar's content, the error documents of the build-error
// template, the Find in Files command and job, and the frame's handlers of
// the panes' double-clicks (1281, 1282) and of build text (1366). One per
// program, made before the application starts.

#include "plover51/output/find_in_files.h"
#include "plover51/output/output_panes.h"
#include "plover51/output/pane_lines.h"

#include <QObject>
#include <QPointer>

namespace plover51 {

class CPLOVERApp;
class ZIDEFrameWnd;

class OutputParts {
public:
    // Fills the application's hooks; call before InitInstance.
    explicit OutputParts(CPLOVERApp &app);
    ~OutputParts();
    OutputParts(const OutputParts &) = delete;
    OutputParts &operator=(const OutputParts &) = delete;

    // The bar's content, once the frame is made.
    ZOutputManager *outputBar() const { return bar_; }
    FindInFilesJob &job() { return job_; }

    // Find in Files (32798): the pane shown and emptied, the toolbar's Find
    // text as the keyword, the dialog, then the search.
    void OnFindInFiles();
    // Starts the search the profile holds, after the running one has
    // stopped or been left to finish alone; false when no worker can be
    // made.
    bool StartSearch();
    // Stop Find in Files (3000): a search left to finish alone ends its
    // pane with the stopped summary at once.
    void OnStopFindInFiles();
    // The last double-clicked result.
    const FindPaneEntry &GetFindEntry() const { return findEntry_; }

    // The frame's handlers: the file opened at the line and marked.
    void OnBuildGotoError();
    void OnFindGotoLine();

private:
    void onFrameCreated(ZIDEFrameWnd &frame);
    void onFindPaneDoubleClick(const QString &line);

    CPLOVERApp &app_;
    QPointer<ZOutputManager> bar_;
    // The worker's texts are queued to this object, on the UI thread; it
    // outlives the job, which joins its worker.
    QObject uiThread_;
    FindInFilesJob job_;
    FindPaneEntry findEntry_;
};

// The screenshot scenes of the Output bar and the Find in Files dialog.
void RegisterOutputScenes();

}  // namespace plover51
