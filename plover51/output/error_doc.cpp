/*
 * Loads a build's error file into the output pane: the whole file is read first, and only a good
 * read replaces the pane's text, clears the modified mark and posts a request to the main frame.
 */
#include "plover51/output/error_doc.h"

#include "platform/files.h"
#include "plover51/output/output_panes.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

namespace plover51 {

bool ZErrorDoc::openDocument(const QString &path)
{
    if (pane_ == nullptr)
        return false;
    const std::string file = path.toStdString();
    const platform::FileRead read = platform::readWholeFile(file, platform::kMaxTextFileBytes);
    if (!read.ok()) {
        FormatMessageBox(MB_ICONERROR, "Cannot open the error file %s: %s.", file.c_str(),
                         platform::fileErrorText(read.error));
        return false;
    }
    // The state found here is the one put back after setText, so loading a file does not itself
    // change whether the pane can be edited.
    const bool readOnly = pane_->isReadOnly();
    pane_->setReadOnly(false);
    pane_->setText(QString::fromUtf8(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
    pane_->setReadOnly(readOnly);
    setModified(false);
    if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
        platform::postMessage(app->mainFrame()->handle(), WM_SHOW_OUTPUT_BAR, 1);
    return true;
}

}  // namespace plover51
