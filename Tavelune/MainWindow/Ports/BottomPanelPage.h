#pragma once

#include <QWidget>

namespace Tavelune {

// The content of one page of the bottom panel. The pager builds a page when
// it is first shown, keeps it from then on and tells it whether it is the
// page on screen.
class BottomPanelPage : public QWidget
{
public:
    using QWidget::QWidget;

    virtual void setShown(bool shown) = 0;
};

} // namespace Tavelune
