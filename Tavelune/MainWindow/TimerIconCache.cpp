/*
 * Draws the countdown as two square pictures, a small tile with a triangle and a larger one over
 * artwork, and keeps the latest of each. Both image requests pass through cached(), which compares
 * the wanted figures with those in the slot and runs the drawing function only when they differ.
 * The slots, the artwork and the drawing count are plain members without a lock, so calls have to
 * stay on one thread.
 */
#include "Tavelune/MainWindow/TimerIconCache.h"

#include "Tavelune/Timer/TwoDigitFigure.h"

#include "MoreUI/Painting/Fonts.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

constexpr int dockSide = 256;

// The first file that renders to pixels wins. When neither does, the null result makes
// drawDockCountdown give up too.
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

// An empty function is swapped for the bundled artwork here, because calling an empty
// std::function throws.
TimerIconCache::TimerIconCache(BaseImage base)
    : m_base(base ? std::move(base) : BaseImage(&bundledBase))
{ }

TimerIconCache &TimerIconCache::shared()
{
    static TimerIconCache *instance = new TimerIconCache;
    return *instance;
}

QImage TimerIconCache::cached(Slot &slot, const TimeWrapper &time, const std::function<QImage()> &draw)
{
    // The null test matters for a fresh slot: its figures start as 0 and 0, not expired, so a
    // first request for exactly those would otherwise match and return no picture.
    if (!slot.image.isNull() && slot.time == time)
        return slot.image;
    QImage drawn = draw();
    // Failed drawings count as well, since the number goes up before the null test.
    ++m_drawings;
    if (drawn.isNull())
        return {};
    slot = { time, std::move(drawn) };
    return slot.image;
}

QImage TimerIconCache::menubarImage(const TimeWrapper &time)
{
    return cached(m_menubar, time, [&time] { return drawMenubarCountdown(time); });
}

QImage TimerIconCache::dockImage(const TimeWrapper &time)
{
    return cached(m_dock, time, [this, &time] { return drawDockCountdown(time); });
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
    // The tile's edges lie at 1 and 63, so the pen, 2 wide and centred on them, covers 0 to 2 and
    // 62 to 64 and is not cut off by the image border.
    painter.setPen(QPen(QColor(255, 255, 255, 204), 2));
    painter.setBrush(QColor(20, 20, 24, 215));
    painter.drawRoundedRect(tile, 12, 12);

    painter.setPen(Qt::white);
    QFont font = MoreUI::Fonts::digits(12, QFont::DemiBold);
    // The pixel size replaces the 12 given above, so the figures fill the tile alike at every
    // screen resolution.
    font.setPixelSize(30);
    painter.setFont(font);
    // Both text boxes are 56 wide, which centres the figures on x = 28 and leaves the right side
    // to the triangle, at x 50 to 58.
    painter.drawText(QRectF(0, 3, menubarSide - 8, 32), Qt::AlignCenter, twoDigitFigure(time.mins));
    font.setPixelSize(24);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.drawText(QRectF(0, 32, menubarSide - 8, 28), Qt::AlignCenter, twoDigitFigure(time.sec));

    // The direction of the count at the right edge.
    const double x = menubarSide - 10;
    // With y growing downwards from 32, the expired triangle has its base at 35 and its tip at 28;
    // the other has its base at 29 and its tip at 36.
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
    // The member is mutable so that this const method can keep the artwork after the first
    // successful read.
    if (m_baseImage.isNull())
        m_baseImage = m_base();
    const QImage &base = m_baseImage;
    if (base.isNull())
        return {};
    QImage image(dockSide, dockSide, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target rectangle stretches artwork of another size to the full square.
    painter.drawImage(QRect(0, 0, dockSide, dockSide), base);

    // Big minutes over smaller seconds, a slanted tick after the minutes.
    const auto digits = [](int pixels, QFont::Weight weight) {
        QFont font = MoreUI::Fonts::digits(12, weight);
        font.setPixelSize(pixels);
        return font;
    };
    // Over the round body of the artwork, which is centred a little below the middle.
    const QRectF minutes(0, 46, dockSide, 108);
    // The boxes overlap by 6 pixels, as the minutes end at 154, but each text is centred in its
    // own box.
    const QRectF seconds(0, 148, dockSide, 78);
    painter.setPen(Qt::white);
    painter.setFont(digits(104, QFont::Bold));
    painter.drawText(minutes, Qt::AlignCenter, twoDigitFigure(time.mins));
    QFont tick = digits(64, QFont::Bold);
    tick.setItalic(true);
    painter.setFont(tick);
    painter.setPen(QColor(255, 255, 255, 150));
    // The tick has a fixed place and is not measured from the minutes' text.
    painter.drawText(QRectF(182, 54, 26, 60), Qt::AlignCenter, QStringLiteral("'"));
    painter.setPen(Qt::white);
    painter.setFont(digits(72, QFont::DemiBold));
    painter.drawText(seconds, Qt::AlignCenter, twoDigitFigure(time.sec));
    return image;
}

} // namespace Tavelune
