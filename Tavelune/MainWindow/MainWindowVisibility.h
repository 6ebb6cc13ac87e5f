#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QPointer>

class QWidget;

namespace Tavelune {

// Whether the main window can be seen: exposed, on the current desktop and not
// minimised. The timer ticks faster and the views redraw only while it is true.
// Publishes only changes. False until a window is tracked. Main thread.
class MainWindowVisibility final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    MainWindowVisibility() = default;
    static MainWindowVisibility &shared();

    Vodoziriru::Published<bool> isVisible { this, false };

    // Follows this window from now on, in place of any earlier one.
    void track(QWidget &window);
    void updateVisibility(const QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QMetaObject::Connection m_desktopConnection;
};

} // namespace Tavelune
