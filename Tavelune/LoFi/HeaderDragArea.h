#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace Tavelune {

// A transparent area of the borderless panel that moves the window when
// dragged with the left button: the window manager moves it where it can;
// where it cannot, or takes the press yet lets the pointer's moves through,
// the window follows the pointer by hand, the grabbed point under it and
// the window's top kept inside the screen. Other buttons, and the context
// menu, go on to the widget below. `label` only names the area.
class HeaderDragArea final : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderDragArea(QString label, QWidget *parent = nullptr);

    const QString &label() const { return m_label; }
    // Whether the last press handed the move to the window manager.
    bool movedBySystem() const { return m_systemMove; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void endSystemMove();
    QPoint topLeftNow() const;

    QString m_label;
    QPointF m_grab; // the press point from the window frame's corner
    QPoint m_pressedAt; // the window's top-left at the press
    bool m_systemMove = false;
    bool m_manualMove = false;
};

} // namespace Tavelune
