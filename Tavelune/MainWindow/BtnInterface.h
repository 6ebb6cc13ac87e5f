#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>

namespace Tavelune {

// One segment of the focus/break switcher: its title, with a faint fill while
// the pointer is over it.
class BtnInterface final : public QAbstractButton
{
    Q_OBJECT
public:
    // `textKey` is the title's string-table key.
    explicit BtnInterface(QString textKey, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hovering() const { return m_hovering; }
    // The hover fill's strength of the moment, 0 to 1.
    double hoverAmount() const { return m_hover.value(); }
    void setAnimationClock(const MoreUI::AnimationClock &clock) { m_hover.setClock(clock); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);

    QString m_textKey;
    bool m_hovering = false;
    MoreUI::AnimatedValue m_hover { 0, this };
};

} // namespace Tavelune
