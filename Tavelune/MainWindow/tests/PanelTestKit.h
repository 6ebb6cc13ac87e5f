#pragma once

// Helpers of the panel views' tests: a view model on hand-driven clocks (the
// timer tests' rig), recorded sessions, and a record of what a widget repainted.

#include "Tavelune/Timer/tests/TimerTestEnvironment.h"

#include "Tavelune/Stats/SessionStopReason.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/ClockFormat.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QLocale>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace PanelTest {

using namespace Tavelune;
using namespace TimerTest;

// Records a finished session of today with `activeSec` seconds.
inline void record(Stats &stats, SessionType type, qint64 activeSec)
{
    stats.beginRunningSession(type, 1500);
    stats.finishRunningSession(activeSec, SessionStopReason::manual);
}

// Sets the default locale and lets the clock formatting decide again.
inline void useLocale(const char *name)
{
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    ClockFormat::invalidate();
}

// The union of the regions a widget painted since the last take().
class PaintRecorder final : public QObject
{
public:
    explicit PaintRecorder(QWidget &widget) { widget.installEventFilter(this); }

    QRegion take() { return std::exchange(m_painted, QRegion()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QRegion m_painted;
};

// Whether any pixel of `area` in the image is close to `colour`.
inline bool showsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 24)
                return true;
        }
    }
    return false;
}

// The widget rendered on an opaque background of the palette, at ratio 1.
inline QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(ThemeManager::shared().palette().background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `before` with `area` repainted from the widget as it is now: what a repaint
// of that area alone leaves in the window.
inline QImage repainted(QWidget &widget, QImage before, const QRect &area)
{
    QPainter(&before).fillRect(area, ThemeManager::shared().palette().background);
    widget.render(&before, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    return before;
}

} // namespace PanelTest
