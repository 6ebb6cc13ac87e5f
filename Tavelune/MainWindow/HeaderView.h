#pragma once

#include <QWidget>

namespace Tavelune {

class HeaderDragArea;
class LoFiHeaderControls;
class MainViewModel;
class PomodoroIndicators;

// The strip along the top of the panel: the streaming-music controls at the
// leading side unless the settings hide them, today's pomodoro dots at the
// trailing side, over a handle that drags the panel. The strip stops 130
// points short of the trailing edge; clicks outside it reach what lies below.
class HeaderView final : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderView(MainViewModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 392, kRowHeight }; }

    // The row's area: 25 points in from the leading edge, 130 from the trailing one.
    QRect rowRect() const;
    PomodoroIndicators &indicators() const { return *m_indicators; }
    LoFiHeaderControls &playerControls() const { return *m_controls; }
    HeaderDragArea &dragArea() const { return *m_drag; }

    static constexpr int kRowHeight = 28;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutRow();

    MainViewModel &m_model;
    HeaderDragArea *m_drag;
    LoFiHeaderControls *m_controls;
    PomodoroIndicators *m_indicators;
};

} // namespace Tavelune
