#pragma once

class QWidget;

namespace MoreUI {

// Bounds a list's height: from `thesholdItms` items on (equal counts
// included) the list scrolls in a frame of `itemHeight` x `thesholdItms`;
// below that it keeps its natural height.
struct ScrolifyModifier
{
    double itemsCount = 0;
    double itemHeight = 0;
    double thesholdItms = 0;

    // `content` itself, or a scroll area holding it.
    QWidget *body(QWidget *content) const;
};

} // namespace MoreUI
