#pragma once
// A docking bar of the main frame. Its object name is its window id, so
// the saved layouts find it again. The part that owns the bar's content
// puts it in with setContent; until then the bar is an empty panel.

#include <QDockWidget>

namespace plover51 {

class DockingBar : public QDockWidget {
    Q_OBJECT
public:
    DockingBar(int id, const QString &title, QWidget *parent);
    int id() const { return id_; }
    // The bar takes the widget; the empty panel goes.
    void setContent(QWidget *content);

private:
    int id_;
};

}  // namespace plover51
