#pragma once
// The SimIO pane and its port pins: P0 to P3 of the simulated chip as rows
// of eight pins. A click holds a pin inverted while the button is down, a
// shift-click inverts it until the next click; each change goes to the main
// frame (1417), which writes the port.

#include "plover51/board/port_pins.h"

#include <QFont>
#include <QFrame>
#include <QPixmap>

namespace plover51 {

inline constexpr int SimIoPaneId = 59141;

class ZPortPinsWnd : public QFrame {
    Q_OBJECT
public:
    explicit ZPortPinsWnd(QWidget *parent = nullptr);

    const PortPins &pins() const { return pins_; }
    const PinGrid &grid() const { return grid_; }
    // A port's value from the chip; the changed pins are drawn at once when
    // drawNow is set (the pane is on view).
    void SetPortValue(int port, int value, bool drawNow);
    // Where a pin lies in the window's coordinates.
    QRect pinRect(Pin pin) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void post(const PortChange &change) const;
    QPoint toGrid(QPoint widgetPoint) const;
    QRect rowRect(int port) const;

    QPixmap image_;  // a low pin at x 0, a high pin at x 2 cell + 2
    PinGrid grid_;
    PortPins pins_;
    QFont font_;
};

class ZSimIOPane : public QWidget {
    Q_OBJECT
public:
    explicit ZSimIOPane(QWidget *parent = nullptr);
    ZPortPinsWnd *pinsWindow() const { return pins_; }

protected:
    // The bar's menu with "SimIO" on top.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ZPortPinsWnd *pins_;
};

}  // namespace plover51
