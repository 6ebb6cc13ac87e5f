#pragma once

class QWidget;

namespace MoreUI {

// One page of a paging controller. The controller takes the view over.
struct PageItem
{
    QWidget *view = nullptr;
};

} // namespace MoreUI
