#pragma once

#include "Tavelune/MainWindow/SoundPagerPage.h"

#include "MoreUI/Helpers/WheelGesture.h"

#include <QWidget>

#include <array>
#include <optional>

class QWheelEvent;

namespace Tavelune {

class BottomPanelPage;
class MainViewModel;

// The pages under the timer (streamed music, ambient sound, statistics) side
// by side in one strip, showing the page the view model names, as tall as that
// page, and 0 tall when no page is open. A horizontal swipe over it moves to
// the neighbouring page, once per gesture; vertical scrolling reaches the page.
// Each page is built the first time it is shown and kept from then on.
class SoundPanelPager final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageWidth = 392;
    // Horizontal travel in one gesture that changes the page.
    static constexpr double swipeThreshold = 30;

    explicit SoundPanelPager(MainViewModel &model, QWidget *parent = nullptr,
        const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());
    ~SoundPanelPager() override;

    // The pages with their live heights and sounding flags, in the fixed order.
    std::array<SoundPagerPage, 3> pages() const;
    int currentIndex() const;
    // Null until the page was first shown.
    BottomPanelPage *page(int index) const { return m_pages[size_t(index)]; }

    QSize sizeHint() const override { return { pageWidth, m_height }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The swipe's answer for one wheel event: true consumes it.
    bool handleWheel(const QWheelEvent &event, QWidget &receiver);
    bool inPageScrollBand(double y, double height) const;
    void goToPage(int index);
    void refresh();
    void layoutPages();

    MainViewModel &m_model;
    QWidget *m_strip;
    std::array<BottomPanelPage *, 3> m_pages {};
    int m_height = 0;
    MoreUI::WheelGesture m_gesture;
    double m_accumulated = 0;
    bool m_locked = false;
    bool m_monitoring = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    // The last wheel event decided: Qt hands the same event to the parents of
    // a receiver that did not take it, and it is answered alike there.
    struct WheelKey
    {
        quint64 timestamp = 0;
        QPointF globalPosition;
        QPoint angleDelta;
        QPoint pixelDelta;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        bool operator==(const WheelKey &) const = default;
    };
    std::optional<WheelKey> m_lastWheel;
    bool m_lastAnswer = false;
};

} // namespace Tavelune
