/*
 * Keeps a tooltip text in a dynamic property and shows it through an event filter, leaving the
 * widget's own tooltip empty.
 */
#include "MoreUI/Helpers/NameToolTip.h"

#include "MoreUI/Helpers/AccessibleValueText.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace MoreUI {

namespace {

constexpr char toolTipProperty[] = "MoreUI.nameToolTip";

// Shows the tooltip kept in the property of the widget it watches.
class NameToolTipShower final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shownToolTip(*widget), widget);
        // Ends the event here, so the widget's own handling doesn't run with its empty tooltip.
        return true;
    }
};

} // namespace

void setNameWithToolTip(QWidget &widget, const QString &text)
{
    // A valid property means the filter is already there; a repeated call only replaces the text.
    if (!widget.property(toolTipProperty).isValid())
        widget.installEventFilter(new NameToolTipShower(&widget));
    widget.setProperty(toolTipProperty, text);
    widget.setToolTip(QString());
    setAccessibleNameIfNew(widget, text);
}

QString shownToolTip(const QWidget &widget)
{
    const QVariant kept = widget.property(toolTipProperty);
    // An empty text that was set still counts as kept and hides the toolTip property.
    return kept.isValid() ? kept.toString() : widget.toolTip();
}

} // namespace MoreUI
