#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace MoreUI {

// A symbol with a smaller symbol as a badge at its bottom-trailing corner.
// Around the badge the main symbol is cut away by a round hole `maskPadding`
// wider than the badge, so a ring of empty space parts the two. Badge and
// hole move together by the offset; a colour left out is the palette's text.
class DoubleIcon final : public QWidget
{
    Q_OBJECT
public:
    DoubleIcon(const QString &icon, std::optional<QColor> iconColor, double iconSize, const QString &subIcon,
        std::optional<QColor> subIconColor, double subIconSize, double subOffsetX, double subOffsetY,
        double maskPadding, QWidget *parent = nullptr);

    struct Geometry
    {
        QRectF icon; // the main symbol's square
        QRectF hole; // the circle cut from it; also the badge's outer frame
        QRectF badge; // the badge symbol's square, centred in the hole
    };
    // Where the parts lie in a view of `size`: the two layers are centred
    // as one stack and aligned at its bottom-right corner.
    Geometry geometry(const QSizeF &size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    std::optional<QColor> m_iconColor;
    double m_iconSize;
    QString m_subIcon;
    std::optional<QColor> m_subIconColor;
    double m_subIconSize;
    double m_offsetX;
    double m_offsetY;
    double m_maskPadding;
};

} // namespace MoreUI
