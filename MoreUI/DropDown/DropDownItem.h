#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <functional>

namespace MoreUI {

// One row of a drop-down's list: the item's text in black, which moves 7
// points right and becomes fully opaque while the pointer is over the row
// (when the row reacts to it). The whole row takes the pointer.
class DropDownItem final : public QWidget
{
    Q_OBJECT
public:
    DropDownItem(QString text, bool hoverReacting, std::function<void()> onClick, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system());

    QString text() const { return m_text; }
    bool isHovering() const { return m_hovering; }
    // The text's left inset and the row's opacity as drawn now.
    double textInset() const { return m_hover.value() * 7; }
    double shownOpacity() const { return 0.9 + 0.1 * m_hover.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovering(bool hovering);

    QString m_text;
    bool m_hoverReacting;
    std::function<void()> m_onClick;
    bool m_hovering = false;
    AnimatedValue m_hover;
};

} // namespace MoreUI
