#pragma once

#include <QMarginsF>

#include <optional>
#include <vector>

class QLabel;
class QWidget;

namespace MoreUI {

// The sides paddingAlt() adds space on; `all` stands for the four.
enum class Side { left, right, top, bottom, all };

// The view with fixed gaps of `value` on the listed sides, in a box made for
// it; with no side listed, the view itself. A side listed twice gets one gap.
QWidget *paddingAlt(QWidget *view, const std::vector<Side> &sides, double value);

// Margins from optional lengths, an absent one counting as 0: the same
// horizontally on both sides and vertically on both...
QMarginsF edgeInsets(std::optional<double> horizontal, std::optional<double> vertical);
// ...the same horizontally, top and bottom apart...
QMarginsF edgeInsets(
    std::optional<double> horizontal, std::optional<double> top, std::optional<double> bottom);
// ...the same vertically, leading and trailing apart.
QMarginsF edgeInsetsLeadingTrailing(
    std::optional<double> vertical, std::optional<double> leading, std::optional<double> trailing);

// Lets the view grow to all the room its parent's layout offers, centred there.
QWidget *fillParent(QWidget *view);
// Sets the tracking between the label's letters, in points; returns the label.
QLabel *letterSpacing(QLabel *label, double spacing);

} // namespace MoreUI
