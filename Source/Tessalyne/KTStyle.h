#pragma once
// The application's widget styles: a dark Fusion with a few fixed metrics, and the borderless
// style of the title bar's picture menu.

#include <QProxyStyle>

namespace Tessaly {

class KTStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KTStyle();
    ~KTStyle() override;

    void polish(QPalette& palette) override;
    using QProxyStyle::polish;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

class KTMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KTMenuStyle();
    ~KTMenuStyle() override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// The metric of the classic Windows style where this Qt has it, else the given style's.
int ClassicPixelMetric(const QStyle* fallback, QStyle::PixelMetric metric, const QStyleOption* option,
                       const QWidget* widget);

} // namespace Tessaly
