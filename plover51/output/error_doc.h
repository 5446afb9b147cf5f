#pragma once
// The one error document: a build's error file shown in the Build pane,
// where a double-click on an error line leads to the file and line.

#include "platform/qt/document.h"

#include <QPointer>

namespace plover51 {

class ZOutputEdit;

class ZErrorDoc : public platform::Document {
    Q_OBJECT
public:
    explicit ZErrorDoc(ZOutputEdit *pane) : pane_(pane) {}
    ZOutputEdit *pane() const { return pane_.data(); }

    // Replaces the pane's text with the file's, leaves the pane read-only
    // and asks the main window to show the Output bar. False without a pane
    // or when the file cannot be read (the pane keeps its text then).
    bool openDocument(const QString &path) override;
    // Never asks: the listing is the build's, not the user's.
    bool canClose() override { return true; }

private:
    QPointer<ZOutputEdit> pane_;
};

}  // namespace plover51
