#pragma once
// A push button that can draw its text turned a quarter or half turn: the docking bars' entries
// and the colour palette's library toggle stand upright in narrow strips.

#include <QPushButton>

class QStyleOptionButton;

namespace Tessaly {

class KTPushButton : public QPushButton
{
    Q_OBJECT

public:
    KTPushButton(const QString& text, QWidget* parent);

    void InitButton();
    void SetOrientation(Qt::Orientation value) { orientation = value; updateGeometry(); }
    Qt::Orientation GetOrientation() const { return orientation; }
    void SetFlipped(bool value) { flipped = value; }
    bool IsFlipped() const { return flipped; }
    void SetDock(QWidget* value) { dock = value; }
    QWidget* GetDock() const { return dock; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillStyleOption(QStyleOptionButton* option) const;

    Qt::Orientation orientation = Qt::Horizontal;
    bool flipped = false;
    QWidget* dock = nullptr;
};

} // namespace Tessaly
