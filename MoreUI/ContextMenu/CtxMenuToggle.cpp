/*
 * Shows a bound Boolean as a mark and a label, which build() replaces instead of updating. A click
 * first writes the opposite value and then rebuilds, in that order because build() reads the value
 * back from the binding. The button's own checked state is not used.
 */
#include "MoreUI/ContextMenu/CtxMenuToggle.h"

#include "MoreUI/ContextMenu/CtxMenuCheckMark.h"

#include <QBoxLayout>
#include <QLabel>

namespace MoreUI {

CtxMenuToggle::CtxMenuToggle(LocalizedStringKey lbl, Vodoziriru::Flow::Binding<bool> checked, QWidget *parent)
    : QAbstractButton(parent)
    , m_lbl(std::move(lbl))
    , m_checked(std::move(checked))
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_checked.set(!m_checked.get());
        build();
    });
}

void CtxMenuToggle::build()
{
    QLayout *row = layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        // Deleted at once, so that textLeft() finds only the new label under its name.
        delete item->widget();
        delete item;
    }
    auto *slot = new QWidget;
    slot->setFixedWidth(18);
    QWidget *mark = ctxMenuCheckMark(m_checked.get());
    // The slot has no layout, so the 27-wide blank is clipped at 18 and cannot push the text.
    mark->setParent(slot);
    row->addWidget(slot);
    auto *text = new QLabel(m_lbl.localized());
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("text"));
    row->addWidget(text);
}

int CtxMenuToggle::textLeft() const
{
    return findChild<QLabel *>(QStringLiteral("text"))->geometry().left();
}

void CtxMenuToggle::paintEvent(QPaintEvent *)
{ }

} // namespace MoreUI
