// The view of a window kind whose view is not part of the program yet: an
// empty pane, so that its window can be opened, placed and kept in a
// workspace without showing anything it does not have.
#pragma once

#include <QWidget>

namespace petrel {

class EmptyView : public QWidget {
public:
    explicit EmptyView(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {320, 240}; }
};

}  // namespace petrel
