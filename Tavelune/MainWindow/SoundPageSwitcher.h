#pragma once

#include "Tavelune/MainWindow/SoundPagerPage.h"

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace Tavelune {

// A small segmented row of page symbols: pressing one reports its index.
// The selection mark sits under the active page and fades out while no page
// is open; it slides to a new page only while it was already showing.
class SoundPageSwitcher final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slotWidth = 30;
    static constexpr int slotHeight = 22;
    static constexpr int spacing = 3;

    explicit SoundPageSwitcher(
        QWidget *parent = nullptr, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    void setPages(const std::vector<SoundPagerPage> &pages, int activeIndex, bool selectionVisible);
    const std::vector<SoundPagerPage> &pages() const { return m_pages; }
    QAbstractButton *slotButton(int index) const { return m_slots.at(size_t(index)); }
    double markX() const { return m_markX.value(); }
    double markOpacity() const { return m_markOpacity.value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<SoundPagerPage> m_pages;
    std::vector<QAbstractButton *> m_slots;
    int m_activeIndex = -1;
    bool m_wasVisible = false;
    bool m_appeared = false;
    const MoreUI::AnimationClock &m_clock;
    MoreUI::AnimatedValue m_markX;
    MoreUI::AnimatedValue m_markOpacity;
};

} // namespace Tavelune
