#pragma once
// The TTY bar, its terminal and SimIO pane, the TTY Settings dialog and
// the Download in Progress dialog plugged into the main IDE: the bar's
// content and link hooks, TTY Options (32838), the download hook, and the
// frame's handling of the simulated chip's output and of the typed
// characters and pin changes meant for it (1314, 1415, 1417). One per
// program, made before the application starts.

#include "plover51/board/download_job.h"

#include <QPointer>

#include <string>

namespace plover51 {

class CPLOVERApp;
class ZIDEFrameWnd;
class ZTTYWindow;

class TtyParts {
public:
    // Fills the application's hooks; call before InitInstance.
    explicit TtyParts(CPLOVERApp &app);
    ~TtyParts();
    TtyParts(const TtyParts &) = delete;
    TtyParts &operator=(const TtyParts &) = delete;

    // The bar's content, once the frame has its bars.
    ZTTYWindow *ttyBar();
    // TTY Options: the TTY Settings dialog on the bar.
    void OnTtyOptions();
    // The Download in Progress dialog for the file: 1 when it is on the
    // board, else 2.
    int Download(const std::string &path, DownloadMode mode);

private:
    void onFrameCreated(ZIDEFrameWnd &frame);

    CPLOVERApp &app_;
    QPointer<ZTTYWindow> bar_;
};

// The screenshot scenes of the TTY bar.
void RegisterTtyScenes();

}  // namespace plover51
