#pragma once

#include "MoreUI/Controls/DotsTabViewBase.h"

#include "Vodoziriru/Extensions/Collection+Access.h"
#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <concepts>
#include <vector>

namespace MoreUI {

// A tab type that lists its cases, in page order, through allCases(Tab).
template <class Tab>
concept TabCases = std::equality_comparable<Tab> && requires(Tab tab) {
    { allCases(tab) } -> std::convertible_to<std::vector<Tab>>;
};

// A paged view whose current page is the bound tab: every case of the tab
// type is one page, in the order of its cases. The bound value must outlive
// the view; the pages become the view's.
template <TabCases Tab> class DotsTabView final : public DotsTabViewBase
{
public:
    DotsTabView(Vodoziriru::Published<Tab> &tab, std::function<void()> customFinish, std::vector<QWidget *> pages,
        QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system())
        : DotsTabViewBase(std::move(pages), std::move(customFinish), parent, clock)
        , m_tab(tab)
        , m_cases(allCases(tab.get()))
    {
        m_subscription = tab.sink([this](const Tab &) {
            if (!isWritingTab())
                refresh(false);
        });
    }

    qsizetype currentIndex() const override
    {
        const Tab &current = m_tab.get();
        return Vodoziriru::firstIndexInt(m_cases, [&](const Tab &c) { return c == current; }).value_or(0);
    }

protected:
    qsizetype caseCount() const override { return qsizetype(m_cases.size()); }
    void setTab(qsizetype position) override
    {
        m_tab = m_cases[size_t(position)];
    }

private:
    Vodoziriru::Published<Tab> &m_tab;
    std::vector<Tab> m_cases;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
