#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

namespace MoreUI {

// The bar under a paged view: a previous arrow, one dot per page and a next
// arrow, with a glowing disc that slides to the dot of the current page.
// It draws and reports; the paged view decides.
class DotsTabBar final : public QWidget
{
    Q_OBJECT
public:
    explicit DotsTabBar(QWidget *parent = nullptr);

    static constexpr double dotSide = 10;
    static constexpr double dotSpacing = 8;
    static constexpr double barSpacing = 15;
    static constexpr double arrowSide = 20;
    static constexpr double arrowPadding = 8;

    // The dots, the current one (none: the disc fills the bar's middle) and
    // how strongly each arrow is drawn.
    void setDots(qsizetype count, std::optional<qsizetype> current, double previousOpacity, double nextOpacity);
    qsizetype dotCount() const { return m_count; }

    QRectF previousArrowRect() const;
    QRectF nextArrowRect() const;
    QRectF dotRect(qsizetype index) const;
    // Where the disc is drawn now, sliding to the current dot.
    QRectF discRect() const;
    void setAnimationClock(const AnimationClock &clock) { m_discX.setClock(clock); }

    QSize sizeHint() const override;

signals:
    void previousClicked();
    void nextClicked();
    void dotClicked(qsizetype index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double dotsWidth() const;
    QRectF targetDiscRect() const;

    qsizetype m_count = 0;
    std::optional<qsizetype> m_current;
    double m_previousOpacity = 0.5;
    double m_nextOpacity = 0.5;
    AnimatedValue m_discX; // the disc's centre, sliding
};

} // namespace MoreUI
