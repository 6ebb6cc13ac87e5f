#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <functional>

namespace MoreUI {

// A row of dots, one per page: the current one filled, the others faint;
// the filled dot glides to a new current page, and clicking a dot selects it.
class PreludePageIndicator final : public QWidget
{
    Q_OBJECT
public:
    PreludePageIndicator(int pageCount, int currentIndex, std::function<void(int)> onSelect, double dotSize,
        double spacing, QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system());

    int pageCount() const { return m_pageCount; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    // The dot under a point, if any.
    std::optional<int> dotAt(QPointF point) const;
    QRectF dotRect(double index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_pageCount;
    int m_currentIndex;
    std::function<void(int)> m_onSelect;
    double m_dotSize;
    double m_spacing;
    AnimatedValue m_activeDot; // where the filled dot is, in dots
};

} // namespace MoreUI
