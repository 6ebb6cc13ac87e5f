#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace Tavelune {

// The caption look of the statistics page: 9-point semibold upper case,
// spaced 0.4, in the primary text colour, on one line.
namespace StatsCaption {

QFont font();
QString text(const QString &raw); // upper case in the user's locale
qreal width(const QString &raw);
// Centred vertically in `rect`; elided when it does not fit.
void paint(
    QPainter &painter, const QRectF &rect, const QString &raw, Qt::Alignment horizontal = Qt::AlignLeft);

} // namespace StatsCaption

// A card title with a small downward chevron 3 points after it, as the label
// of a menu; the chevron is the primary text colour when emphasized or
// hovered, else the secondary one.
namespace StatsBlockTitleChevron {

constexpr qreal spacing = 3;
constexpr qreal chevronSize = 7;

qreal width(const QString &title);
void paint(QPainter &painter, const QRectF &rect, const QString &title, bool emphasized, bool hovered);

} // namespace StatsBlockTitleChevron

} // namespace Tavelune
