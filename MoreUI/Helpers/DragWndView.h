#pragma once

#include <QPointF>
#include <QWidget>

namespace MoreUI {

// A handle that moves its window: a press anywhere on it asks the window
// manager to move the window (QWindow::startSystemMove()). Where there is no
// window manager that does so, or one that does not take the pointer up, the
// handle moves the window itself, keeping
// the grabbed point under the pointer and the window's top inside the
// screen's available area. Either way movedByUser() tells of each move.
// It takes every press on its rectangle, so nothing beneath gets one.
class DragWndView final : public QWidget
{
    Q_OBJECT
public:
    // `test` paints it green instead of near-clear, to see where it lies.
    explicit DragWndView(bool test = false, QWidget *parent = nullptr);

    // Whether the last press handed the move to the window manager.
    bool movedBySystem() const { return m_systemMove; }

signals:
    void movedByUser();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_test;
    bool m_systemMove = false;
    bool m_manualMove = false;
    QPointF m_grab; // the pressed point from the window frame's corner
};

// Lays a drag handle over the whole view. Returns the handle.
DragWndView *dragWndWithClick(QWidget *view);

} // namespace MoreUI
