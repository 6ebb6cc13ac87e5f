/*
 * Builds a mark and a label once, from the state it is given, and hands clicks to the action.
 * Nothing here changes after construction, so showing another state takes a new row.
 */
#include "MoreUI/ContextMenu/CtxMenuToggle2.h"

#include "MoreUI/ContextMenu/CtxMenuCheckMark.h"

#include <QBoxLayout>
#include <QLabel>

namespace MoreUI {

CtxMenuToggle2::CtxMenuToggle2(
    LocalizedStringKey lbl, bool checked, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The mark goes straight into the layout, so its width of 18 or 27 decides where the text
    // starts.
    layout->addWidget(ctxMenuCheckMark(checked));
    auto *text = new QLabel(lbl.localized());
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("text"));
    layout->addWidget(text);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

int CtxMenuToggle2::textLeft() const
{
    return findChild<QLabel *>(QStringLiteral("text"))->geometry().left();
}

// QAbstractButton requires this override; the child widgets draw themselves.
void CtxMenuToggle2::paintEvent(QPaintEvent *)
{ }

} // namespace MoreUI
