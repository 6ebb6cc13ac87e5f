#include "Tavelune/MainWindow/TimerIconCache.h"

#include "MoreUI/Painting/Fonts.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

constexpr int menubarSide = 64;
constexpr int dockSide = 256;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QImage bundledBase()
{
    // The artwork made for the figures, else the plain program icon.
    for (const char *name : { ":/assets/appicon26overlay.svg", ":/assets/appicon26.svg" }) {
        const QIcon icon(QString::fromLatin1(name));
        const QImage image = icon.pixmap(dockSide, dockSide).toImage();
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace

TimerIconCache::TimerIconCache(BaseImage base)
    : m_base(base ? std::move(base) : BaseImage(&bundledBase))
{ }

TimerIconCache &TimerIconCache::shared()
{
    static TimerIconCache *instance = new TimerIconCache;
    return *instance;
}

QImage TimerIconCache::menubarImage(const TimeWrapper &time)
{
    if (!m_menubar.image.isNull() && m_menubar.time == time)
        return m_menubar.image;
    QImage drawn = drawMenubarCountdown(time);
    ++m_drawings;
    if (drawn.isNull())
        return {};
    m_menubar = { time, std::move(drawn) };
    return m_menubar.image;
}

QImage TimerIconCache::dockImage(const TimeWrapper &time)
{
    if (!m_dock.image.isNull() && m_dock.time == time)
        return m_dock.image;
    QImage drawn = drawDockCountdown(time);
    ++m_drawings;
    if (drawn.isNull())
        return {};
    m_dock = { time, std::move(drawn) };
    return m_dock.image;
}

QImage TimerIconCache::drawMenubarCountdown(const TimeWrapper &time)
{
    QImage image(menubarSide, menubarSide, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark tile keeps the white figures readable on light and dark panels alike.
    const QRectF tile(1, 1, menubarSide - 2, menubarSide - 2);
    painter.setPen(QPen(QColor(255, 255, 255, 204), 2));
    painter.setBrush(QColor(20, 20, 24, 215));
    painter.drawRoundedRect(tile, 12, 12);

    painter.setPen(Qt::white);
    QFont font = MoreUI::Fonts::digits(12, QFont::DemiBold);
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(QRectF(0, 3, menubarSide - 8, 32), Qt::AlignCenter, twoDigits(time.mins));
    font.setPixelSize(24);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.drawText(QRectF(0, 32, menubarSide - 8, 28), Qt::AlignCenter, twoDigits(time.sec));

    // The direction of the count at the right edge.
    const double x = menubarSide - 10;
    const double y = menubarSide / 2.0;
    QPainterPath triangle;
    if (time.timeExpired) {
        triangle.moveTo(x - 4, y + 3);
        triangle.lineTo(x + 4, y + 3);
        triangle.lineTo(x, y - 4);
    } else {
        triangle.moveTo(x - 4, y - 3);
        triangle.lineTo(x + 4, y - 3);
        triangle.lineTo(x, y + 4);
    }
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 204));
    painter.drawPath(triangle);
    return image;
}

QImage TimerIconCache::drawDockCountdown(const TimeWrapper &time) const
{
    const QImage base = m_base();
    if (base.isNull())
        return {};
    QImage image(dockSide, dockSide, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, dockSide, dockSide), base);

    // Big minutes over smaller seconds, a slanted tick after the minutes.
    const auto digits = [](int pixels, QFont::Weight weight) {
        QFont font = MoreUI::Fonts::digits(12, weight);
        font.setPixelSize(pixels);
        return font;
    };
    const QRectF minutes(0, 26, dockSide, 112);
    const QRectF seconds(0, 132, dockSide, 88);
    painter.setPen(Qt::white);
    painter.setFont(digits(112, QFont::Bold));
    painter.drawText(minutes, Qt::AlignCenter, twoDigits(time.mins));
    QFont tick = digits(72, QFont::Bold);
    tick.setItalic(true);
    painter.setFont(tick);
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(QRectF(196, 22, 48, 72), Qt::AlignCenter, QStringLiteral("'"));
    painter.setPen(Qt::white);
    painter.setFont(digits(80, QFont::DemiBold));
    painter.drawText(seconds, Qt::AlignCenter, twoDigits(time.sec));
    return image;
}

} // namespace Tavelune
