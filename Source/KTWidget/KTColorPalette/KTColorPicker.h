#pragma once
// The palette dialog's two coupled pickers: the channel strip sets the selected channel, the colour
// field the other two at the strip's value. Both hand every pick to the dialog and take every
// colour change back, except the one they caused themselves, so they keep their exact position.

#include <QFrame>
#include <QPixmap>

namespace Tessaly {

class KTColorPalette;

// The colour of a channel triple (strip value, first other, second other) for a selected channel.
QColor ChannelColor(int channel, int strip, int horizontal, int vertical);
// The strip, first-other and second-other values of a colour; a grey's hue counts as 0.
void ChannelValues(int channel, const QColor& color, int& strip, int& horizontal, int& vertical);

class KTColorLuminancePicker : public QWidget
{
    Q_OBJECT

public:
    explicit KTColorLuminancePicker(KTColorPalette* parent);

    void SetColor(const QColor& color);
    void PickColor();
    void UpdateImage();

    int stripValue = 0;
    int firstOther = 0;
    int secondOther = 255;
    QPixmap picture;
    QPoint lastPosition;
    int ownPick = 0;
    KTColorPalette* dialog = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PickAt(QPoint position);
    int Channel() const;
};

class KTColorPicker : public QFrame
{
    Q_OBJECT

public:
    explicit KTColorPicker(QWidget* dialog);

    void SetColor(const QColor& color);
    void PickColor();
    void UpdateImage();
    QColor PixelColorAt(QPoint point) const;
    int HorizontalValueAt(QPoint point) const;
    int VerticalValueAt(QPoint point) const;

    int ownPick = 0;
    int stripValue = 0;
    int horizontalValue = 0;
    int verticalValue = 0;
    QPixmap picture;
    QPoint marker;
    KTColorPalette* dialog = nullptr;

    static constexpr int pictureWidth = 364;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PickAt(QPoint position);
    int Channel() const;
    QImage image;
};

} // namespace Tessaly
