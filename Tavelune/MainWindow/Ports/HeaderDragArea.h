#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace Tavelune {

// A transparent strip of the borderless panel that moves the window when
// dragged with the left button. Other clicks, and the context menu, go on to
// the widget below. `label` only names the strip.
class HeaderDragArea final : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderDragArea(QString label, QWidget *parent = nullptr);

    const QString &label() const { return m_label; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint topLeftNow() const;

    QString m_label;
    QPoint m_grab; // the press point relative to the window's top-left
    QPoint m_pressedAt; // the window's top-left at the press
    bool m_pressed = false;
    bool m_systemMove = false;
};

} // namespace Tavelune
