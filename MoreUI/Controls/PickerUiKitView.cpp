/*
 * Wraps a combo box so that picks by the user are reported and changes by the program are not.
 * Construction styles the button and fills in the items. After that, setTitles and showIndex work
 * with signals blocked, while a pick travels from activated to picked.
 */
#include "MoreUI/Controls/PickerUiKitView.h"

#include "MoreUI/Controls/ColorMultiplyEffect.h"

namespace MoreUI {

PickerUiKitView::PickerUiKitView(const QStringList &titles, const DropDownStyle &style, QWidget *parent)
    : QComboBox(parent)
    , m_style(style)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (m_style.font)
        setFont(*m_style.font);
    if (m_style.fontColor) {
        QPalette coloured = palette();
        coloured.setColor(QPalette::ButtonText, *m_style.fontColor);
        coloured.setColor(QPalette::Text, *m_style.fontColor);
        setPalette(coloured);
    }
    if (m_style.colorMultiply)
        setGraphicsEffect(new ColorMultiplyEffect(*m_style.colorMultiply, this));
    setTitles(titles);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < count())
            emit picked(index);
    });
}

void PickerUiKitView::setTitles(const QStringList &titles)
{
    const QSignalBlocker quiet(this);
    clear();
    addItems(titles);
    // The font and colour are also stored on the items themselves; clear() drops them with the old
    // items, so each refill sets them again.
    for (int i = 0; i < count(); ++i) {
        if (m_style.font)
            setItemData(i, *m_style.font, Qt::FontRole);
        if (m_style.fontColor)
            setItemData(i, *m_style.fontColor, Qt::ForegroundRole);
    }
}

void PickerUiKitView::showIndex(qsizetype index)
{
    const QSignalBlocker quiet(this);
    // The range is checked before narrowing to int; -1 leaves no item selected.
    setCurrentIndex(index >= 0 && index < count() ? int(index) : -1);
}

} // namespace MoreUI
