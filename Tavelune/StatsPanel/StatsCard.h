#pragma once

#include <QWidget>

class QPainter;

namespace Tavelune {

// The frame every card of the statistics page shares: the palette's tile
// colour at 20 % behind the whole width, 8-point rounded corners, and content
// inset by 8 points left and right and 6 points top and bottom. A card paints
// its content in paintContent(), repaints when the palette or the
// accessibility flags change, and takes hover from mouse moves.
class StatsCard : public QWidget
{
    Q_OBJECT
public:
    explicit StatsCard(QWidget *parent = nullptr);

    static constexpr qreal horizontalPadding = 8;
    static constexpr qreal verticalPadding = 6;
    static constexpr qreal cornerRadius = 8;

    // The inner area, in the card's coordinates.
    QRectF contentRect() const;

protected:
    void paintEvent(QPaintEvent *event) final;
    virtual void paintContent(QPainter &painter) = 0;
};

} // namespace Tavelune
