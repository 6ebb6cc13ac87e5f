#pragma once

#include <QPointF>
#include <QRectF>

#include <vector>

class QScreen;

namespace Tavelune {

// Converts between Qt's screen coordinates (origin at the top-left of the
// primary screen, y down) and the saved form the program keeps (origin at the
// bottom-left of the primary screen, y up). Screen frames are available
// geometries: the screen less panels and docks.
class ScreenCoordinates final
{
public:
    explicit ScreenCoordinates(double primaryHeight)
        : m_primaryHeight(primaryHeight)
    { }
    // From the primary screen of the running application; 0 without one.
    static ScreenCoordinates current();

    QPointF pointFromQt(const QPointF &p) const { return { p.x(), m_primaryHeight - p.y() }; }
    QPointF pointToQt(const QPointF &p) const { return { p.x(), m_primaryHeight - p.y() }; }
    QRectF rectFromQt(const QRectF &r) const
    {
        return { r.x(), m_primaryHeight - (r.y() + r.height()), r.width(), r.height() };
    }

    // Every screen, the primary one first; none without a GUI application.
    static std::vector<QScreen *> screensPrimaryFirst();

private:
    double m_primaryHeight;
};

} // namespace Tavelune
