#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace LoFiPlayerKit {

// A soft halo in one colour: a rounded rectangle over the whole widget filled
// with the colour at 55 %, blurred widely and added onto what lies beneath, so
// it brightens the background rather than covering it. Takes no clicks.
class AmbientGlow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 20;
    static constexpr qreal blurRadius = 80;
    static constexpr qreal fillOpacity = 0.55;

    explicit AmbientGlow(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The blurred shape in white at the widget's size, tinted when painted.
    const QImage &mask();

    QColor m_color = Qt::transparent;
    QImage m_mask;
};

} // namespace LoFiPlayerKit
