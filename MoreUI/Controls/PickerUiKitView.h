#pragma once

#include "MoreUI/Controls/DropDownStyle.h"

#include <QComboBox>

#include <optional>

namespace MoreUI {

// A native pop-up button over item positions: it shows the item at the
// index it is given, or none (its placeholder) for an index outside the
// items, and reports a pick by the user only for an index inside them.
class PickerUiKitView : public QComboBox
{
    Q_OBJECT
public:
    PickerUiKitView(const QStringList &titles, const DropDownStyle &style, QWidget *parent = nullptr);

    // Replaces the items; the shown index is set again by the caller.
    void setTitles(const QStringList &titles);
    void showIndex(qsizetype index);

signals:
    void picked(qsizetype index);

private:
    DropDownStyle m_style;
};

} // namespace MoreUI
