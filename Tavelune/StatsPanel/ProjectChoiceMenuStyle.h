#pragma once

#include <QProxyStyle>

namespace Tavelune {

// The look of a menu that chooses one project: a chosen item with an icon is
// drawn with a tick beside its icon, where the plain style would only sink a
// frame round the icon. The item stays checkable, so assistive tools still
// read it as chosen. Its icons are the project icons' size, wide enough for
// the tick, a gap and the colour dot.
class ProjectChoiceMenuStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    // Gives `menu` this style, once; the style goes with the menu.
    static void install(QWidget &menu);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;

    // The menu icon `icon` with a tick of `color` in its left half, at `dpr`.
    static QPixmap tickedIcon(const QIcon &icon, const QColor &color, qreal dpr);
};

} // namespace Tavelune
