/*
 * Draws the closed field and the rows of the open list alike, because both go through DrawItem.
 * The control keeps its own texts and image numbers beside the base class's items, tied together
 * by the row number. The delegate sends each row of the open list back to the control, while
 * paintEvent draws the current item inside the style's frame. The focus and popup handlers keep
 * the two flags that decide whether the closed field is highlighted.
 */
#include "petrel/find/qt/image_combo_box.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace petrel {

namespace {

const QColor kGrey(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kDimText(128, 128, 128);

// The drop-down list draws through the control.
class ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(CImageComboBox &combo) : QStyledItemDelegate(&combo), combo_(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        combo_.DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0,
                        (option.state & QStyle::State_Enabled) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QPixmap *image = combo_.Image(index.row());
        // An image 16 high asks for a row of at least 20, which leaves 2 pixels above and below
        // it.
        if (image != nullptr)
            size.setHeight(std::max(size.height(), image->height() + 4));
        return size;
    }

private:
    CImageComboBox &combo_;
};

}  // namespace

CImageComboBox::CImageComboBox(QWidget *parent) : QComboBox(parent) { setItemDelegate(new ItemDelegate(*this)); }

void CImageComboBox::SetImageList(QList<QPixmap> images) { imageList_ = std::move(images); }

// Items have to be added here: one added through QComboBox itself would leave texts_ and images_
// out of step with the rows.
int CImageComboBox::AddItem(const QString &text, int image)
{
    texts_.append(text);
    // Stored in one byte: -1 and 300 both become 255, no image.
    images_.append(static_cast<std::uint8_t>(image < 0 || image > kNoImage ? kNoImage : image));
    addItem(text);
    return count() - 1;
}

QString CImageComboBox::GetItemText(int index) const
{
    return index >= 0 && index < texts_.size() ? texts_[index] : QString();
}

int CImageComboBox::GetItemImage(int index) const
{
    return index >= 0 && index < images_.size() ? images_[index] : kNoImage;
}

const QPixmap *CImageComboBox::Image(int index) const
{
    // An index outside the items gives kNoImage, which yields null as long as the list holds no
    // more than 255 images. The pointer goes into imageList_ and must not be kept across
    // SetImageList.
    const int image = GetItemImage(index);
    return image < imageList_.size() ? &imageList_[image] : nullptr;
}

void CImageComboBox::DrawItem(QPainter &painter, const QRect &rect, int index, bool highlighted, bool enabled) const
{
    const QColor background = !enabled ? kGrey : highlighted ? kNavy : Qt::white;
    const QColor text = !enabled ? kDimText : highlighted ? Qt::white : Qt::black;
    painter.fillRect(rect, background);
    if (const QPixmap *image = Image(index))
        painter.drawPixmap(rect.x() + 5, rect.y() + (rect.height() - image->height()) / 2, *image);
    // The text lines up whether the item has an image or not.
    const int imageWidth = imageList_.isEmpty() ? 0 : imageList_.front().width();
    // The width is that of the first image, so the images should share one. At 16 wide the text
    // starts 26 pixels in, 5 after the image.
    const int x = rect.x() + imageWidth + 10;
    painter.setPen(text);
    painter.drawText(QRect(x, rect.y() + 2, rect.right() - x, rect.height() - 2), Qt::AlignLeft | Qt::AlignVCenter,
                     GetItemText(index));
}

void CImageComboBox::paintEvent(QPaintEvent *)
{
    // The frame and arrow of the style, the current item drawn inside.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // While the list is open its selected row carries the highlight, so the field is drawn without
    // one.
    if (currentIndex() >= 0)
        DrawItem(painter, field, currentIndex(), focused_ && !droppedDown_, isEnabled());
}

void CImageComboBox::focusInEvent(QFocusEvent *event)
{
    focused_ = true;
    QComboBox::focusInEvent(event);
    update();
}

void CImageComboBox::focusOutEvent(QFocusEvent *event)
{
    focused_ = false;
    QComboBox::focusOutEvent(event);
    update();
}

void CImageComboBox::showPopup()
{
    // Set before the base call, so a repaint during that call already sees the new state.
    droppedDown_ = true;
    QComboBox::showPopup();
    update();
}

void CImageComboBox::hidePopup()
{
    droppedDown_ = false;
    QComboBox::hidePopup();
    update();
}

}  // namespace petrel
