#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

namespace Tavelune {

// The onboarding's page dots: one capsule per page, 6 points high; the current
// one 18 points wide in the highlight colour, the others 6 points wide and
// faint. The wide capsule glides to a new page in 0.25 s.
class PreludePageIndicator final : public QWidget
{
    Q_OBJECT
public:
    PreludePageIndicator(int pageCount, QWidget *parent = nullptr,
        const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The capsule of page `index` as drawn now.
    QRectF capsule(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pageCount;
    int m_current = 0;
    MoreUI::AnimatedValue m_position; // the current page, moving between indexes
};

} // namespace Tavelune
