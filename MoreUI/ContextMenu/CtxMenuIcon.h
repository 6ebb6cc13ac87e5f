#pragma once

#include <QIcon>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace MoreUI {

// The icon of a menu row: an image, or else a named symbol. A symbol name of
// more than one character is drawn as an image; a shorter one sits in the
// text run, as large as the text.
struct CtxMenuIcon
{
    QIcon img;
    std::optional<QString> sfImg;

    static constexpr double slotWidth = 18;

    // Centred in `slot`, in `color` where it is a symbol.
    void paint(QPainter &painter, const QRectF &slot, const QColor &color) const;
};

} // namespace MoreUI
