#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace MoreUI {
class FocusRingOverlay;
}

namespace Tavelune {

class StatsAccessibleElements;

// Lets the keyboard reach the parts a widget paints. Tab stops at the widget
// once; the arrows, Home and End then walk its parts that can be pressed,
// Space and Return press the one that has the focus. Where the parts are a
// choice (day cells, trend bars, filter chips), walking chooses as a click
// does. Where they can be moved (filter chips), Alt and an arrow move the
// focused part one place and the focus goes with it. The focused part is
// ringed and reported to assistive technology as the focused child.
class StatsElementKeys final : public QObject
{
    Q_OBJECT
public:
    struct Part
    {
        QRect rect; // in the widget's coordinates
        bool pressable = false;
        bool choice = false; // one of a choice: walking onto it chooses it
        bool chosen = false;
        bool movable = false;
    };
    struct Parts
    {
        std::function<int()> count;
        std::function<Part(int index)> part;
        std::function<void(int index)> press;
        // Moves a movable part one place back (-1) or on (+1) and gives its
        // index then; none when it stays. Empty where no part moves.
        std::function<std::optional<int>(int index, int by)> move = {};
    };

    StatsElementKeys(QWidget &widget, Parts parts);
    // The parts of a card are its accessible elements.
    StatsElementKeys(QWidget &widget, StatsAccessibleElements &elements);

    // The element that has the focus; -1 while the widget has none.
    int current() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<int> pressable() const;
    int selectedOrFirst() const;
    void moveTo(int index, bool press);
    void press();
    bool movesFocusedPart(const QKeyEvent &key) const;
    void followParts();
    void refresh();
    void tellFocusedPart();

    QWidget &m_widget;
    Parts m_parts;
    QPointer<MoreUI::FocusRingOverlay> m_ring;
    int m_current = -1;
    int m_count = 0; // the parts there were when the focus last moved or was redrawn
};

} // namespace Tavelune
