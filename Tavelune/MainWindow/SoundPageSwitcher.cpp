/*
 * Draws a row of page symbols with a highlight that marks the active one, and reports clicks.
 * setPages() brings in new state: it creates or hides slots, passes each its page, marks the
 * selected tab and moves the highlight. A click only emits selected(); the highlight stays until
 * setPages() is called with the new index. The switcher paints the row and the highlight, and the
 * slots, being its children, paint their hover backing and symbols over them.
 */
#include "Tavelune/MainWindow/SoundPageSwitcher.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/AccessibleTab.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tavelune {

namespace {

constexpr qreal markRadius = 6;

bool drawsDark()
{
    return ThemeManager::shared().scheme() == ColorScheme::dark;
}

// The page's title, which names its slot for assistive technologies.
QString pageTitle(BottomPanel panel)
{
    switch (panel) {
    case BottomPanel::lofi:
        return MoreUI::localized(QStringLiteral("main_page_lofi_title"));
    case BottomPanel::murmel:
        return MoreUI::localized(QStringLiteral("main_page_murmel_title"));
    case BottomPanel::stats:
        return MoreUI::localized(QStringLiteral("main_page_stats_title"));
    case BottomPanel::none:
        break;
    }
    return QString();
}

QColor secondary(qreal opacity)
{
    QColor colour = MoreUI::SystemColors::secondaryLabel(drawsDark());
    // Multiplies the label colour's own alpha, so an already translucent colour becomes fainter
    // still.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

// One page's symbol in the switcher, with a faint backing under the pointer.
class SwitcherSlot final : public QAbstractButton
{
public:
    SwitcherSlot(QWidget *parent, const MoreUI::AnimationClock &clock)
        : QAbstractButton(parent)
        , m_hover(0, this, clock)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::ArrowCursor);
        // Tab reaches the slot, but a click does not take the focus from another widget.
        setFocusPolicy(Qt::TabFocus);
        MoreUI::makeAccessibleTab(*this);
        connect(&m_hover, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    void setPage(const SoundPagerPage &page)
    {
        if (page == m_page)
            return;
        m_page = page;
        setAccessibleName(pageTitle(page.panel));
        update();
    }

    QSize sizeHint() const override
    {
        return { SoundPageSwitcher::slotWidth, SoundPageSwitcher::slotHeight };
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        m_hover.animateTo(1, MoreUI::Animation::spring(0.1, 1.0));
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        m_hover.animateTo(0, MoreUI::Animation::spring(0.1, 1.0));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_hover.value() > 0) {
            QPainterPath backing;
            backing.addRoundedRect(QRectF(rect()), markRadius, markRadius);
            painter.fillPath(backing, secondary(0.05 * m_hover.value()));
        }
        const FocusPalette &palette = ThemeManager::shared().palette();
        const QColor colour
            = m_page.isSounding ? palette.audioActive : MoreUI::SystemColors::primaryLabel(drawsDark());
        const qreal size = m_page.panel == BottomPanel::murmel ? 14 : 12;
        // The frame's centre is (15, 11): a symbol of 14 starts at (8, 4), one of 12 at (9, 5), so
        // both sizes share the centre.
        const QRectF frame(7, 3, 16, 16);
        MoreUI::SymbolIcons::paint(painter,
            QRectF(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size), m_page.icon,
            colour);
    }

private:
    SoundPagerPage m_page;
    MoreUI::AnimatedValue m_hover;
};

} // namespace

SoundPageSwitcher::SoundPageSwitcher(QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_clock(clock)
    , m_markX(0, this, clock)
    , m_markOpacity(0, this, clock)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    MoreUI::setAccessibleRole(*this, QAccessible::PageTabList);
    connect(&m_markX, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&m_markOpacity, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // Updating the switcher also repaints the slots inside it, which do not listen for theme
    // changes themselves.
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

QSize SoundPageSwitcher::sizeHint() const
{
    const int count = int(m_pages.size());
    // Three slots have two gaps; max() keeps the width at 0 instead of adding a negative gap when
    // there are no pages.
    return { count * slotWidth + std::max(0, count - 1) * spacing, slotHeight };
}

void SoundPageSwitcher::setPages(
    const std::vector<SoundPagerPage> &pages, int activeIndex, bool selectionVisible)
{
    // m_appeared lets the first call through even when its arguments equal the initial values.
    if (m_appeared && pages == m_pages && activeIndex == m_activeIndex && selectionVisible == m_wasVisible)
        return;
    // Slots are never removed: a shorter list hides the surplus and a longer one reuses it. A
    // slot's place is fixed, so its index can be captured once.
    while (m_slots.size() < pages.size()) {
        auto *slot = new SwitcherSlot(this, m_clock);
        const int index = int(m_slots.size());
        slot->setGeometry(index * (slotWidth + spacing), 0, slotWidth, slotHeight);
        connect(slot, &QAbstractButton::clicked, this, [this, index] { Q_EMIT selected(index); });
        slot->show();
        m_slots.push_back(slot);
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i]->setVisible(i < pages.size());
        if (i < pages.size())
            static_cast<SwitcherSlot *>(m_slots[i])->setPage(pages[i]);
        // With the selection hidden, no tab counts as selected, not even the one at activeIndex.
        MoreUI::setAccessibleTabSelected(*m_slots[i], selectionVisible && int(i) == activeIndex);
    }
    if (pages.size() != m_pages.size())
        updateGeometry();
    m_pages = pages;

    const double x = activeIndex * (slotWidth + spacing);
    // The first call places the highlight at once, so it does not slide in from 0.
    if (!m_appeared) {
        m_appeared = true;
        m_wasVisible = selectionVisible;
        m_markX.setValue(x);
        m_markOpacity.setValue(selectionVisible ? 1 : 0);
    } else {
        // The highlight slides only when visible before and after; coming from hidden, it jumps to
        // its new place and then fades in there. Comparing x with the target leaves a running
        // slide alone when only the pages change.
        if (selectionVisible && m_wasVisible && activeIndex != m_activeIndex)
            m_markX.animateTo(x, MoreUI::Animation::spring(0.1, 1.0));
        else if (x != m_markX.target())
            m_markX.setValue(x);
        if (selectionVisible != m_wasVisible)
            m_markOpacity.animateTo(selectionVisible ? 1 : 0, MoreUI::Animation::easeInOut(0.15));
        m_wasVisible = selectionVisible;
    }
    // Stored last, because the choice between sliding and jumping needs the previous index.
    m_activeIndex = activeIndex;
    update();
}

void SoundPageSwitcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath row;
    row.addRoundedRect(QRectF(rect()), markRadius, markRadius);
    painter.fillPath(row, secondary(0.13));
    // At half opacity the highlight is filled at 0.2, over the row's 0.13.
    if (m_markOpacity.value() > 0) {
        QPainterPath mark;
        mark.addRoundedRect(QRectF(m_markX.value(), 0, slotWidth, slotHeight), markRadius, markRadius);
        painter.fillPath(mark, secondary(0.4 * m_markOpacity.value()));
    }
}

} // namespace Tavelune
