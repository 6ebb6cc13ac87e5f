#pragma once

#include <QColor>
#include <QString>

namespace MoreUI {

// The look and behaviour of a drop-down picker; whoever makes one gives
// every field.
struct DDConfig
{
    // Which way the list opens.
    enum class DropDownPickerState { top = 0, bottom = 1 };

    double width = 0; // of the closed control, the header and the open list
    double height = 0; // of the closed control and the header; the row height the scroll limit assumes
    double radius = 0; // of the clip and the outline
    qint64 itmsThesholdToScroll = 0; // from this many items on, the list scrolls
    QColor bgColor;
    QColor dismissBgColor; // the layer that catches clicks outside the open list
    DropDownPickerState ddType = DropDownPickerState::bottom;
    bool ddDividerShown = false;
    double ddDividerPadding = 0;
    QString chevron; // symbol name at the right end of the closed control
    QString emptyDdStr; // shown, as it is, while nothing is selected
};

} // namespace MoreUI
