/*
 * Builds spacing around widgets out of nested box layouts and fixed gap widgets, and adjusts a few
 * widget and margin settings. Padding goes inside out: a row takes the left and right gaps, then a
 * column takes that row with the top and bottom ones. Functions that only adjust a widget return
 * the same pointer, so calls can be nested.
 */
#include "MoreUI/Helpers/LayoutModifiers.h"

#include "MoreUI/Controls/Space.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace MoreUI {

namespace {

bool listsSide(const std::vector<Side> &sides, Side side)
{
    return std::ranges::find(sides, side) != sides.end()
        || std::ranges::find(sides, Side::all) != sides.end();
}

QBoxLayout *tightBox(QBoxLayout::Direction direction, QWidget *host = nullptr)
{
    auto *box = new QBoxLayout(direction, host);
    // Zero margins and spacing keep the style's defaults from adding to the gaps.
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// `view` between the two gaps along the box's axis, as asked.
void addBetweenGaps(
    QBoxLayout *box, QWidget *view, bool before, bool after, double value, SpaceDirection direction)
{
    if (before)
        box->addWidget(new Space(value, direction), 0, Qt::AlignCenter);
    box->addWidget(view, 0, Qt::AlignCenter);
    if (after)
        box->addWidget(new Space(value, direction), 0, Qt::AlignCenter);
}

} // namespace

QWidget *paddingAlt(QWidget *view, const std::vector<Side> &sides, double value)
{
    const bool left = listsSide(sides, Side::left);
    const bool right = listsSide(sides, Side::right);
    const bool top = listsSide(sides, Side::top);
    const bool bottom = listsSide(sides, Side::bottom);
    // No wrapper is made here, so a caller can't count on getting a new widget back.
    if (!left && !right && !top && !bottom)
        return view;
    auto *host = new QWidget;
    if (!top && !bottom) {
        addBetweenGaps(tightBox(QBoxLayout::LeftToRight, host), view, left, right, value, SpaceDirection::h);
        return host;
    }
    QBoxLayout *column = tightBox(QBoxLayout::TopToBottom, host);
    // Sides left and top with value 8 give a row of an 8 gap and the view, placed in the column
    // under another 8 gap. With only top or bottom, the view goes into the column directly.
    QWidget *middle = view;
    if (left || right) {
        middle = new QWidget;
        addBetweenGaps(
            tightBox(QBoxLayout::LeftToRight, middle), view, left, right, value, SpaceDirection::h);
    }
    addBetweenGaps(column, middle, top, bottom, value, SpaceDirection::v);
    return host;
}

QMarginsF edgeInsets(std::optional<double> horizontal, std::optional<double> vertical)
{
    return edgeInsets(horizontal, vertical, vertical);
}

QMarginsF edgeInsets(
    std::optional<double> horizontal, std::optional<double> top, std::optional<double> bottom)
{
    // QMarginsF takes left, top, right, bottom: horizontal 10, top 4 and no bottom give 10, 4, 10,
    // 0.
    return { horizontal.value_or(0), top.value_or(0), horizontal.value_or(0), bottom.value_or(0) };
}

QMarginsF edgeInsetsLeadingTrailing(
    std::optional<double> vertical, std::optional<double> leading, std::optional<double> trailing)
{
    return { leading.value_or(0), vertical.value_or(0), trailing.value_or(0), vertical.value_or(0) };
}

QWidget *fillParent(QWidget *view)
{
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An expanding policy can't pass an earlier maximum size, so that limit is lifted; a minimum
    // stays.
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return view;
}

QLabel *letterSpacing(QLabel *label, double spacing)
{
    QFont font = label->font();
    // The value is added to each letter's own advance, so 0 changes nothing and a negative value
    // tightens the text.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(font);
    return label;
}

} // namespace MoreUI
