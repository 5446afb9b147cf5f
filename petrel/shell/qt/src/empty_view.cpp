/*
 * Provides a blank pane filled with the palette's Base colour.
 */
#include "petrel/shell/qt/empty_view.h"

namespace petrel {

EmptyView::EmptyView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

}  // namespace petrel
