#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

namespace Tavelune {

class BtnInterface;
class MainViewModel;

// The two-segment switch between the focus and the break countdown. Pressing
// a segment writes the view model's break mode, nothing else; the highlight
// slides to the selected segment.
class FocusBreakSwitcher final : public QWidget
{
    Q_OBJECT
public:
    explicit FocusBreakSwitcher(MainViewModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    BtnInterface &focusSegment() const { return *m_focus; }
    BtnInterface &breakSegment() const { return *m_break; }
    // Where the highlight is drawn now.
    QRectF highlightRect() const;
    void setAnimationClock(const MoreUI::AnimationClock &clock);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void tellSelection(); // to assistive technologies: which segment is chosen
    void layoutSegments();

    MainViewModel &m_model;
    BtnInterface *m_focus;
    BtnInterface *m_break;
    bool m_breakSelected = false;
    MoreUI::AnimatedValue m_highlight { 0, this }; // 0 on the focus segment, 1 on the break one
};

} // namespace Tavelune
