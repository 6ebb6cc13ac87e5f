#pragma once

#include <QGraphicsEffect>

namespace MoreUI {

// Multiplies a colour over everything a widget draws, keeping its shape:
// white becomes the colour, black stays black, transparency stays.
class ColorMultiplyEffect final : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit ColorMultiplyEffect(const QColor &color, QObject *parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void draw(QPainter *painter) override;

private:
    QColor m_color;
};

} // namespace MoreUI
