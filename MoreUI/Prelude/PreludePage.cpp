/*
 * Wraps content without margins and answers for a whole page whether the user may go on from it.
 */
#include "MoreUI/Prelude/PreludePage.h"

#include <QBoxLayout>

namespace MoreUI {

PreludePage::PreludePage(bool canProceed, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_canProceed(canProceed)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

void PreludePage::setCanProceed(bool canProceed)
{
    // An unchanged value sends no signal, so receivers run only on real changes.
    if (canProceed == m_canProceed)
        return;
    m_canProceed = canProceed;
    emit canProceedChanged(canProceed);
}

bool PreludePage::canProceedKey(const QWidget *page)
{
    // findChildren() leaves out `page` itself, so its own wrapper is asked only when nothing is
    // nested in it.
    const QList<PreludePage *> inner = page->findChildren<PreludePage *>();
    if (!inner.isEmpty())
        return inner.back()->canProceed();
    if (const auto *self = qobject_cast<const PreludePage *>(page))
        return self->canProceed();
    return true;
}

} // namespace MoreUI
