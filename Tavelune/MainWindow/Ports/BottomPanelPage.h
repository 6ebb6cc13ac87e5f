#pragma once

#include <QWidget>

namespace Tavelune {

// The content of one page of the bottom panel. The pager keeps every page
// built and tells each whether it is the page on screen.
class BottomPanelPage : public QWidget
{
public:
    using QWidget::QWidget;

    virtual void setShown(bool shown) = 0;
};

} // namespace Tavelune
