/*
 * Starts the dock with a filled placeholder widget, which setContent later swaps for the real
 * content.
 */
#include "plover51/shell/docking_bar.h"

namespace plover51 {

DockingBar::DockingBar(int id, const QString &title, QWidget *parent) : QDockWidget(title, parent), id_(id)
{
    setObjectName(QString::number(id));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *empty = new QWidget(this);
    empty->setBackgroundRole(QPalette::Base);
    empty->setAutoFillBackground(true);
    setWidget(empty);
}

void DockingBar::setContent(QWidget *content)
{
    QWidget *old = widget();
    // setWidget does not delete the previous widget, hence the delete below. content must not be
    // the widget already shown.
    setWidget(content);
    delete old;
}

}  // namespace plover51
