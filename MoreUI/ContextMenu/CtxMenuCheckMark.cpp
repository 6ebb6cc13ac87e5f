#include "MoreUI/ContextMenu/CtxMenuCheckMark.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

namespace MoreUI {

namespace {

// The check mark in the text colour of wherever it is shown.
class CheckMarkView final : public QWidget
{
public:
    CheckMarkView() { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolIcons::paint(painter, QRectF(2, 2, 14, 14), QStringLiteral("checkmark"),
            palette().color(QPalette::WindowText));
    }
};

} // namespace

QWidget *ctxMenuCheckMark(bool checked)
{
    if (checked)
        return new CheckMarkView;
    return new Space(27, SpaceDirection::h);
}

} // namespace MoreUI
