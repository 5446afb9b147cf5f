/*
 * Draws the four ports as rows of pin images and turns left-button presses and releases into port
 * changes. Mouse points lose the frame's offset before PinGrid looks them up, PortPins flips the
 * bit, and the new byte is posted to the main frame while the widget redraws. Values from the chip
 * enter the same PortPins through SetPortValue. The pane around it adds the background and the
 * context menu.
 */
#include "plover51/board/port_pins_wnd.h"

#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares an external function, so it must be used outside any namespace; inside
// plover51 it would name one that does not exist.
static void initPinImages() { Q_INIT_RESOURCE(board); }

namespace plover51 {

namespace {

QPixmap loadPinImages()
{
    initPinImages();
    QSvgRenderer renderer(QStringLiteral(":/plover51/pins.svg"));
    QPixmap image(renderer.defaultSize());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

ZIDEFrameWnd *mainFrame()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr ? app->mainFrame() : nullptr;
}

}  // namespace

// The pin image's height is the cell size, so image_ must stay declared before grid_: members are
// built in declaration order.
ZPortPinsWnd::ZPortPinsWnd(QWidget *parent)
    : QFrame(parent), image_(loadPinImages()), grid_(image_.height()), font_(QStringLiteral("MS Sans Serif"), 10)
{
    setObjectName(QString::number(SimIoPaneId));
    // The client edge and window edge of the pins.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    font_.setStyleHint(QFont::SansSerif);
    setGeometry(5, 5, 235, 155);
    setAutoFillBackground(false);
}

QPoint ZPortPinsWnd::toGrid(QPoint widgetPoint) const { return widgetPoint - contentsRect().topLeft(); }

QRect ZPortPinsWnd::pinRect(Pin pin) const
{
    const int cell = grid_.cell();
    return QRect(grid_.columnX(7 - pin.bit), grid_.rowY(pin.port), cell, cell).translated(contentsRect().topLeft());
}

QRect ZPortPinsWnd::rowRect(int port) const
{
    // QRect counts both corners as inside, so the area reaches one pixel into the next row.
    return QRect(QPoint(grid_.rowLeft(), grid_.rowY(port)), QPoint(grid_.rowRight(), grid_.rowY(port + 1)))
        .translated(contentsRect().topLeft());
}

void ZPortPinsWnd::SetPortValue(int port, int value, bool drawNow)
{
    // A click has already put its byte in pins_, so the same value coming back from the chip ends
    // here without a repaint.
    if (!pins_.SetValue(port, value))
        return;
    // repaint draws before it returns, where update would wait for the event loop.
    if (drawNow)
        repaint(rowRect(port));
}

void ZPortPinsWnd::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.translate(contentsRect().topLeft());
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(QRect(QPoint(0, 0), contentsRect().size()), face);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const int cell = grid_.cell();
    const int p = grid_.pitch();
    auto text = [&](int x, int y, const QString &s) {
        painter.drawText(QRect(x, y, 200, p), Qt::AlignLeft | Qt::AlignTop, s);
    };
    for (int i = 0; i < PinColumns; ++i)
        text(grid_.columnX(i) + 3, grid_.headY(), QString::number(7 - i));
    for (int r = 0; r < PortRows; ++r) {
        text(grid_.labelX(), grid_.rowY(r), QStringLiteral("P%1").arg(r));
        for (int i = 0; i < PinColumns; ++i) {
            const bool high = pins_.high(r, 7 - i);
            painter.drawPixmap(grid_.columnX(i), grid_.rowY(r), image_, high ? 2 * cell + 2 : 0, 0, cell, cell);
        }
        text(grid_.valueX(), grid_.rowY(r), QString::asprintf("0x%02X", pins_.value(r)));
        pins_.markDrawn(r);
    }
    text(grid_.captionX(), grid_.captionY(), QStringLiteral("Ports   (click or shift-click)"));
}

void ZPortPinsWnd::post(const PortChange &change) const
{
    // The port goes in wParam and its whole new byte in lParam; without a main frame the change is
    // dropped, though the pin still shows it.
    if (ZIDEFrameWnd *frame = mainFrame())
        platform::postMessage(frame->handle(), WM_SIM_PORT_CHANGED, static_cast<std::uintptr_t>(change.port),
                              change.value);
}

void ZPortPinsWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint at = toGrid(event->position().toPoint());
    if (const std::optional<PortChange> change =
            pins_.MouseDown(grid_.HitTest(at.x(), at.y()), event->modifiers() & Qt::ShiftModifier)) {
        post(*change);
        update();
    }
}

void ZPortPinsWnd::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // The release comes here wherever the pointer is, so a pin held down
    // never stays inverted.
    if (const std::optional<PortChange> change = pins_.MouseUp()) {
        post(*change);
        update();
    }
}

// --- ZSimIOPane ------------------------------------------------------------------

ZSimIOPane::ZSimIOPane(QWidget *parent) : QWidget(parent), pins_(new ZPortPinsWnd(this))
{
    setObjectName(QString::number(SimIoPaneId));
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
}

void ZSimIOPane::contextMenuEvent(QContextMenuEvent *event)
{
    ZIDEFrameWnd *frame = mainFrame();
    QMenu *menu = frame != nullptr ? frame->createPopupMenu() : new QMenu;
    QAction *title = new QAction(QStringLiteral("SimIO"), menu);
    title->setEnabled(false);
    // The list is taken before the title goes in, so first() is still the menu's old first action.
    // Title and separator both go before it, giving title, separator, old actions. In an empty
    // menu the null position appends the title.
    const QList<QAction *> actions = menu->actions();
    menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), title);
    if (!actions.isEmpty())
        menu->insertSeparator(actions.first());
    menu->exec(event->globalPos());
    // exec returns once the menu has closed, so it can go now, and the title goes with it as its
    // child.
    delete menu;
}

}  // namespace plover51
