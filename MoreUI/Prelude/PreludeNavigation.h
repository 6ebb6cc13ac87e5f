#pragma once

#include "Vodoziriru/Flow/Published.h"

#include <QPointer>

#include <vector>

namespace MoreUI {

class PagingViewController;

// Where a prelude tab view stands: the committed page, how many there are,
// whether each page may be left forward, and the paging controller showing
// them. Moves go through the controller, and the index follows only what the
// controller commits.
class PreludeNavigation final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit PreludeNavigation(int pageCount, QObject *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    int pageCount() const { return m_pageCount; }
    bool isFirstPage() const { return m_currentIndex == 0; }
    bool isLastPage() const { return m_currentIndex == m_pageCount - 1; }
    // The current page's flag; true outside the flags.
    bool canProceed() const { return flag(m_currentIndex); }
    // The flag of a page; true outside the flags.
    bool flag(int index) const;

    PagingViewController *controller() const;
    void setController(PagingViewController *controller);

    void next();
    void previous();
    void go(int to);
    // Ignores an index outside the flags.
    void setCanProceed(bool canProceed, int at);

private:
    Vodoziriru::Published<int> m_currentIndex;
    int m_pageCount;
    std::vector<bool> m_canProceedFlags;
    QPointer<PagingViewController> m_controller;
    std::shared_ptr<void> m_indexSignal; // sends Signal::CurrIdxUpd for every index
};

} // namespace MoreUI
