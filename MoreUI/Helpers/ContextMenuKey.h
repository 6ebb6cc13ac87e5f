#pragma once

#include <QObject>

namespace MoreUI {

// Makes Shift+F10 open the context menu of the focused control, as the menu
// key does: the control gets the same keyboard context-menu event. Made once
// for the application, which owns it.
class ContextMenuKey final : public QObject
{
    Q_OBJECT
public:
    explicit ContextMenuKey(QObject *application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace MoreUI
