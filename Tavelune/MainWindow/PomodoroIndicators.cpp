/*
 * Shows a list of dots as a row of symbols and keeps the widget's size and accessible label in
 * step with that list. A new list that differs renews the label and the picture, and asks for a
 * new layout only when the number of dots changes. Painting follows dotCentres() for the places
 * and takes each dot's symbol and colour from its state and lap.
 */
#include "Tavelune/MainWindow/PomodoroIndicators.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/PomodoroRow.h"
#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "Vodoziriru/Extensions/Array+Building.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavelune {

namespace {

constexpr double kDot = 8;
constexpr double kDotSpacing = 2;
constexpr double kGroupSpacing = 7;
constexpr int kGroup = 4;

} // namespace

PomodoroIndicators::PomodoroIndicators(std::vector<Pomodoro> pomodoros, QWidget *parent)
    : QWidget(parent)
    , m_pomodoros(std::move(pomodoros))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    updateAccessibleName();
}

std::vector<Pomodoro> PomodoroIndicators::makePomodoros(int slotCount, int completed, bool halfActive)
{
    return PomodoroRow::make(slotCount, completed, halfActive);
}

void PomodoroIndicators::setPomodoros(const std::vector<Pomodoro> &pomodoros)
{
    if (pomodoros == m_pomodoros)
        return;
    // Compared before the assignment, after which both sizes are equal.
    const bool resized = pomodoros.size() != m_pomodoros.size();
    m_pomodoros = pomodoros;
    updateAccessibleName();
    if (resized)
        updateGeometry();
    update();
}

int PomodoroIndicators::sessionCount() const
{
    int count = 0;
    for (const Pomodoro &dot : m_pomodoros) {
        // A filled dot stands for one session per lap, a half one for its laps less the unfinished
        // one, an empty one for none: filled at lap 2, filled at lap 1 and half at lap 1 give 2 +
        // 1 + 0 = 3.
        if (dot.state == PomodoroState::filled)
            count += dot.lap;
        else if (dot.state == PomodoroState::half)
            count += dot.lap - 1;
    }
    return count;
}

void PomodoroIndicators::updateAccessibleName()
{
    MoreUI::setAccessibleNameIfNew(*this, focusSessionsText(sessionCount()));
}

std::vector<std::pair<QPointF, int>> PomodoroIndicators::dotCentres() const
{
    std::vector<int> lastFirst(m_pomodoros.size());
    for (size_t i = 0; i < lastFirst.size(); ++i)
        lastFirst[i] = int(lastFirst.size() - 1 - i);
    std::vector<std::pair<QPointF, int>> centres;
    double x = 0;
    const auto groups = Vodoziriru::chunked(lastFirst, kGroup);
    for (size_t g = 0; g < groups.size(); ++g) {
        // x already includes the gap after the previous dot, so only the difference is added: the
        // fourth dot ends at 38, x is 40, and the fifth starts at 45, 7 further on.
        if (g > 0)
            x += kGroupSpacing - kDotSpacing;
        for (const int slot : groups[g]) {
            centres.push_back({ QPointF(x + kDot / 2, height() / 2.0), slot });
            x += kDot + kDotSpacing;
        }
    }
    return centres;
}

QSize PomodoroIndicators::sizeHint() const
{
    const int dots = int(m_pomodoros.size());
    // Rounded up, so 6 dots make 2 groups: 48 for the dots, 4 gaps of 2 and one of 7 give 63,
    // where the last dot of dotCentres() ends.
    const int groups = (dots + kGroup - 1) / kGroup;
    const double width
        = dots * kDot + std::max(0, dots - groups) * kDotSpacing + std::max(0, groups - 1) * kGroupSpacing;
    return QSize(int(std::ceil(width)), int(kDot));
}

void PomodoroIndicators::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    for (const auto &[centre, slot] : dotCentres()) {
        const Pomodoro &dot = m_pomodoros[size_t(slot)];
        // Laps count from 1 and go round the colours again when they run out; a lap of 0 is raised
        // to 1 to keep the index from going negative.
        const QColor colour = dot.state == PomodoroState::empty
            ? palette.graphicMuted
            : palette.pomodoroLaps[size_t((std::max(dot.lap, 1) - 1) % int(palette.pomodoroLaps.size()))];
        const QString symbol = dot.state == PomodoroState::half ? QStringLiteral("cricket.ball.circle.fill")
                                                                : QStringLiteral("circle.fill");
        MoreUI::SymbolIcons::paint(
            painter, QRectF(centre - QPointF(kDot / 2, kDot / 2), QSizeF(kDot, kDot)), symbol, colour);
    }
}

} // namespace Tavelune
