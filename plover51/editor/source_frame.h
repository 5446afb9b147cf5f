#pragma once
// The child window of a source view in the main frame's MDI area. Its
// title is the document's (or the active project's name for it), with
// " *" while the document is modified; when the document first turns
// modified it tells the main frame (1371). Closing its document's last
// window asks the document first.

#include <QMdiSubWindow>
#include <QPointer>

namespace platform {
class Document;
}

namespace plover51 {

class ZSourceFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ZSourceFrame(platform::Document &document, QWidget *parent = nullptr);

    platform::Document *document() const { return document_.data(); }
    void OnUpdateFrameTitle();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onModifiedState();

    QPointer<platform::Document> document_;
    int lastModified_ = -1;
    bool documentClosed_ = false;
};

// The title of a document's window: the name the active project gives
// it, else its title, else its path; " *" while modified.
QString SourceFrameTitle(const platform::Document &document);

}  // namespace plover51
