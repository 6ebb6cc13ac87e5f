#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

#include <functional>

namespace Tavelune {

// A symbol button of the header's audio strip: drawn in its active colour
// while active, else in the palette's primary text colour under the pointer
// and in its idle colour otherwise; it shrinks to 0.85 while pressed. The
// whole frame takes clicks. Colours are functions, read at each paint, so
// they follow the theme. Main thread.
class MiniControlButton : public QAbstractButton
{
    Q_OBJECT
public:
    using Color = std::function<QColor()>;

    MiniControlButton(QString symbol, qreal symbolSize, QSize frame, std::function<void()> action,
        QWidget *parent = nullptr);

    // Not active, active colour the primary text, idle colour the primary text at 85 %.
    void setLook(bool isActive, Color activeColor, Color idleColor);
    void setActive(bool isActive);
    // A switch whose state is its activity: read by assistive technologies as
    // a button pressed while active, told when that changes. Call once made.
    void makeToggle();
    bool isToggle() const { return m_toggle; }
    void setSymbol(const QString &symbol);
    // Draws a small spinner in place of the symbol.
    void setSpinner(bool spinner);

    const QString &symbol() const { return m_symbol; }
    bool isActive() const { return m_isActive; }
    bool spinner() const { return m_spinner; }
    bool hovered() const { return m_hovered; }
    QColor currentColor() const;
    double pressScaleTarget() const { return m_scale.target(); }

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    QString m_symbol;
    qreal m_symbolSize;
    QSize m_frame;
    bool m_isActive = false;
    bool m_toggle = false;
    bool m_spinner = false;
    bool m_hovered = false;
    Color m_activeColor;
    Color m_idleColor;
    MoreUI::AnimatedValue m_scale;
    MoreUI::AnimatedValue m_hover;
    MoreUI::AnimatedValue m_spinnerShown;
    double m_turn = 0;
    QTimer m_turnTimer;
};

} // namespace Tavelune
