#pragma once

#include "MoreUI/Paging/PageItem.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QWheelEvent;

namespace MoreUI {

// A horizontal strip of pages that the user swipes through with horizontal
// wheel gestures and the owner moves in code. Behind the last page lies an
// empty finish page; a swipe that ends there reports onFinish. canProceed
// vetoes moving forward from the page last settled on: while it says no,
// forward swipes over the view are swallowed before anything sees them, and
// forward moves that still get through are refused or snapped back.
class PagingViewController final : public QWidget
{
    Q_OBJECT
public:
    static inline const QString finishID = QStringLiteral("__finish__");

    // `clock` times the strip's slides.
    explicit PagingViewController(
        QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system());
    ~PagingViewController() override;

    // Set right after construction, before the first update().
    std::function<void(int)> onTransition; // after a page has been committed
    std::function<void()> onFinish; // a swipe ended on the finish page
    std::function<bool(int)> canProceed; // may the user go on from this page? none: always

    // The current pages. A different number of pages starts again at the
    // first one; the same number replaces their contents where they are.
    void update(std::vector<PageItem> pages);
    // Moves to a real page, animated; the finish page cannot be reached this way.
    void go(int to);
    // What a swipe does: slides one page forward or back, then settles.
    void navigateForward();
    void navigateBack();

    const QStringList &identifiers() const { return m_identifiers; }
    int selectedIndex() const { return m_selectedIndex; }
    int lastCommittedIndex() const { return m_lastCommittedIndex; }
    bool isMoving() const { return bool(m_afterSlide); }

    // The strip's questions about its arranged objects.
    QString identifierFor(const QVariant &object) const;
    // The page's container under the identifier, or a new empty view,
    // sized to the strip.
    QWidget *viewControllerForIdentifier(const QString &identifier);
    // Commits or rejects the page the strip came to rest on.
    void didEndLiveTransition();

    // Whether the scroll-wheel monitor swallows this event, delivered to `target`.
    bool swallowsScroll(const QWheelEvent &event, const QWidget *target) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeContainer(QWidget *view);
    void setSelectedIndex(int index, std::function<void()> afterSlide);
    void slideSettled();
    void layOutStrip();

    QWidget *m_strip; // the page strip, filling the view
    QStringList m_identifiers;
    std::map<QString, QPointer<QWidget>> m_hostingControllers;
    int m_lastCommittedIndex = 0;
    int m_selectedIndex = 0;
    AnimatedValue m_position; // the strip's offset in pages
    std::function<void()> m_afterSlide;
};

} // namespace MoreUI
