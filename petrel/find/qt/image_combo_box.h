// A drop-down list whose items each carry a small image: the drives of the
// Choose Directory dialog. It draws its items itself: grey on grey when
// disabled, white on navy when selected (or shown closed with the focus),
// black on white otherwise, the image 5 pixels in, the text after it.
#pragma once

#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <cstdint>

namespace petrel {

class CImageComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kNoImage = 255;

    explicit CImageComboBox(QWidget *parent = nullptr);

    void SetImageList(QList<QPixmap> images);
    // A negative image index is none.
    int AddItem(const QString &text, int image);
    // Empty outside the list.
    QString GetItemText(int index) const;
    int GetItemImage(int index) const;
    const QPixmap *Image(int index) const;
    bool HasFocusFlag() const { return focused_; }
    bool DroppedDown() const { return droppedDown_; }

    // One item drawn into the rectangle as the list shows it.
    void DrawItem(QPainter &painter, const QRect &rect, int index, bool highlighted, bool enabled) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    QStringList texts_;
    QList<std::uint8_t> images_;
    QList<QPixmap> imageList_;
    bool droppedDown_ = false;
    bool focused_ = false;
};

}  // namespace petrel
