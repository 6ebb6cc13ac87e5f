/*
 * An icon button that opens and closes a help popover. Each click runs toggle, which goes by
 * m_popover alone: set, it closes the popover; null, it builds a new one from the kept texts. The
 * popover's closed signal resets the pointer, also when something other than the button closed it.
 */
#include "Tavelune/Settings/SettingsHelpButton.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyleFocusRing.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QPainter>

namespace Tavelune {

SettingsHelpButton::SettingsHelpButton(std::optional<QString> title,
    std::optional<QString> accessibilityTitle, std::optional<QString> message,
    std::vector<SettingsHelpItem> items, std::optional<QString> footnote, QWidget *parent)
    : QAbstractButton(parent)
    , m_texts { std::move(title), std::move(message), std::move(items), std::move(footnote) }
{
    using MoreUI::localized;
    setCursor(Qt::ArrowCursor);
    // Reachable with Tab, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    MoreUI::setMarksItsOwnFocus(*this);
    setToolTip(localized(QStringLiteral("prefs_help_tooltip")));
    setAccessibleName(accessibilityTitle
            ? localized(QStringLiteral("prefs_help_a11y_label"), *accessibilityTitle)
            : localized(QStringLiteral("prefs_help_tooltip")));
    setAccessibleDescription(localized(QStringLiteral("prefs_help_a11y_hint")));
    connect(this, &QAbstractButton::clicked, this, &SettingsHelpButton::toggle);
}

void SettingsHelpButton::toggle()
{
    if (m_popover) {
        // The pointer is not reset here; the handler of the closed signal does that.
        m_popover->close();
        return;
    }
    m_popover = new MoreUI::PopoverWindow(new SettingsHelpContent(m_texts), this);
    // A QPointer clears itself only when its object is deleted. Resetting it on closing makes
    // isPresented() false even if the window object lives on, and the next click opens a new
    // popover.
    connect(m_popover, &MoreUI::PopoverWindow::closed, this, [this] { m_popover = nullptr; });
    // The arrow on the popover's top edge: it opens below the button.
    m_popover->popUp(Qt::TopEdge);
}

void SettingsHelpButton::paintEvent(QPaintEvent *)
{
    QColor colour = palette().color(QPalette::WindowText);
    colour.setAlphaF(isDown() ? 0.8f : 0.5f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free all round: at the preferred 16 by 16 the symbol gets 14 by 14.
    MoreUI::SymbolIcons::paint(
        painter, QRectF(rect()).adjusted(1, 1, -1, -1), QStringLiteral("info.circle"), colour);
    MoreUI::paintStyleFocusRing(painter, *this, rect());
}

} // namespace Tavelune
