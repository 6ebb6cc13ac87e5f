#pragma once

#include "Tavelune/MainWindow/Pomodoro.h"

#include <QWidget>

#include <vector>

namespace Tavelune {

// The header's row of today's focus sessions: one dot per slot, the last slot
// first, in groups of four, each coloured by its lap. It takes no clicks.
class PomodoroIndicators final : public QWidget
{
    Q_OBJECT
public:
    explicit PomodoroIndicators(std::vector<Pomodoro> pomodoros = {}, QWidget *parent = nullptr);

    // The row of dots for today's sessions, as PomodoroRow::make() builds it.
    static std::vector<Pomodoro> makePomodoros(int slotCount, int completed, bool halfActive);

    const std::vector<Pomodoro> &pomodoros() const { return m_pomodoros; }
    void setPomodoros(const std::vector<Pomodoro> &pomodoros);
    // The sessions the row stands for, as its accessible label counts them.
    int sessionCount() const;
    // The dots' centres in drawing order, left to right, with the index of the dot each shows.
    std::vector<std::pair<QPointF, int>> dotCentres() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    std::vector<Pomodoro> m_pomodoros;
};

} // namespace Tavelune
