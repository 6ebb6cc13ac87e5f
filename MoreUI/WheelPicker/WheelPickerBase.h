#pragma once

#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/WheelPicker/KavWheelConfig.h"
#include "MoreUI/WheelPicker/StickyMiddlePosition.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <map>
#include <optional>

namespace MoreUI {

class KavWheelPickerSelectBg;

// The wheel picker over row positions: a column of equal rows, seven rows
// high, with three blank rows before the first and after the last. Every
// scroll comes to rest with a whole row in the middle, and that row is the
// selection; a click on a row scrolls it there. Rows fade towards the top
// and the bottom, and are made only as they come into view. Each change of
// the selection, from wherever, plays a haptic tick.
class WheelPickerBase : public QWidget
{
    Q_OBJECT
public:
    // `rowView` makes the view of one row.
    WheelPickerBase(int count, std::function<QWidget *(int)> rowView, KavWheelConfig config,
        QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system());

    const KavWheelConfig &config() const { return m_config; }
    int count() const { return m_count; }
    QScrollArea *scrollArea() const { return m_scroll; }
    KavWheelPickerSelectBg *band() const { return m_band; }
    // The row in the middle once the scroll has come to rest.
    int restingRow() const;
    // Where the visible area starts, in the column.
    double scrollTop() const { return m_top.value(); }
    // The rows made so far.
    int builtRows() const { return int(m_rows.size()); }
    const StickyMiddlePosition &snapping() const { return m_snapping; }

protected:
    // The selection as a row, none when empty or not among the rows.
    virtual std::optional<int> selectedRow() const = 0;
    virtual void setSelectedRow(int row) = 0;
    // Called by the typed picker whenever the bound selection is written.
    void selectionWritten();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void scrollBy(double delta);
    void scrollToRow(int row, bool animated);
    void follow(); // lays out the visible rows at the current scroll
    void rest(); // the scroll has come to rest: select its row
    void layOutChrome();

    int m_count;
    std::function<QWidget *(int)> m_rowView;
    KavWheelConfig m_config;
    StickyMiddlePosition m_snapping;
    QScrollArea *m_scroll;
    QWidget *m_column;
    KavWheelPickerSelectBg *m_band = nullptr;
    std::map<int, QPointer<QWidget>> m_rows;
    AnimatedValue m_top;
    double m_proposedTop = 0; // where the wheel has taken the scroll, before snapping
    std::optional<int> m_lastSelected;
    bool m_userScrolled = false;
    bool m_selectionSeen = false;
};

} // namespace MoreUI
