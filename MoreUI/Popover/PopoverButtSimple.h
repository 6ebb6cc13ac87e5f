#pragma once

#include "MoreUI/Popover/PopoverWindow.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

class QGraphicsOpacityEffect;

namespace MoreUI {

// A push button that keeps its own presentation state: a click opens a
// popover of the content on the side the platform picks, a second click or
// any way the popover closes closes it. While disabled (on its own or by an
// ancestor) it is drawn at 60 % opacity and a click opens nothing.
class PopoverButtSimple final : public QPushButton
{
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget *()>;

    PopoverButtSimple(ViewBuilder label, ViewBuilder content, QWidget *parent = nullptr);

    bool isPresented() const { return bool(m_popover); }
    PopoverWindow *popover() const { return m_popover; }
    double opacity() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void toggle();

    ViewBuilder m_content;
    QPointer<PopoverWindow> m_popover;
    QGraphicsOpacityEffect *m_opacity;
};

} // namespace MoreUI
