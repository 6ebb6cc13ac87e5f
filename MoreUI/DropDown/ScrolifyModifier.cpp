/*
 * Hands short content back untouched, and puts long content in a borderless, vertically scrolling
 * area of fixed height.
 */
#include "MoreUI/DropDown/ScrolifyModifier.h"

#include <QScrollArea>

#include <cmath>

namespace MoreUI {

QWidget *ScrolifyModifier::body(QWidget *content) const
{
    if (itemsCount < thesholdItms)
        return content;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Rounded to whole pixels: 5 rows of 30.5 make 152.5, so 153.
    scroll->setFixedHeight(int(std::lround(itemHeight * thesholdItms)));
    return scroll;
}

} // namespace MoreUI
