/*
 * Builds the whole menu once, in the constructor, from the palette and the row's current colour.
 * The items share one exclusive group, so a single tick shows among them. A later change of the
 * row's colour does not reach a menu already made.
 */
#include "Tavelune/Settings/ProjectColorMenu.h"

#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/StatsPanel/ProjectChoiceMenuStyle.h"
#include "Tavelune/StatsPanel/ProjectColorName.h"
#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"

#include "MoreUI/Localization/Localized.h"

#include <QActionGroup>

namespace Tavelune {

ProjectColorMenu::ProjectColorMenu(
    const std::optional<QString> &current, std::function<void(const QString &hex)> onPick, QWidget *parent)
    : QMenu(parent)
{
    ProjectChoiceMenuStyle::install(*this);
    auto *group = new QActionGroup(this);
    const std::optional<quint32> value = parseHexColor(current);
    bool inPalette = false;
    for (quint32 colour : projectColorPalette) {
        const QString hex = canonicalColorHex(colour);
        QAction *item = addAction(QString());
        ProjectMenuItemLabel::apply(*item, projectColorName(hex), hex);
        item->setCheckable(true);
        item->setActionGroup(group);
        item->setData(hex);
        // The numbers are compared, not the texts. A row without a colour has no value here and so
        // matches no palette entry.
        if (value == colour) {
            item->setChecked(true);
            inPalette = true;
        }
        connect(item, &QAction::triggered, this, [onPick, hex] {
            if (onPick)
                onPick(hex);
        });
    }
    // The current colour already has its tick, so there is no extra item and foreignColorItem()
    // stays null.
    if (inPalette)
        return;
    m_foreign = addAction(QString());
    const QString name = projectColorName(current);
    // A colour without a name, as with no colour at all, may come back as an empty text; the item
    // then reads as "none" in the user's language.
    ProjectMenuItemLabel::apply(*m_foreign,
        name.isEmpty() ? MoreUI::localized(QStringLiteral("prefs_projects_color_none")) : name, current);
    m_foreign->setCheckable(true);
    m_foreign->setActionGroup(group);
    // Its `triggered` signal is left unconnected, so choosing it reports nothing through `onPick`.
    m_foreign->setChecked(true);
}

} // namespace Tavelune
