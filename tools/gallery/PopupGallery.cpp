/*
 * Shows popovers, a drop-down, a platform menu and a custom context menu in a light and a dark
 * column. popupColumn builds one column around a Column entry, whose values the widgets and
 * closures hold by reference, and keeps there the menu and its field. openDemonstrations later
 * drives those two from code, so it depends on the constructor having run popupColumn for both
 * entries. Most contents are given as functions that build new widgets when called, and the
 * destructor removes the widgets before the values.
 */
#include "tools/gallery/PopupGallery.h"

#include "tools/gallery/GalleryParts.h"

#include "MoreUI/ContextMenu/ContextMenuCustClickCatcher.h"
#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/CtxMenu.h"
#include "MoreUI/ContextMenu/CtxMenuBtn.h"
#include "MoreUI/ContextMenu/CtxMenuToggle.h"
#include "MoreUI/DropDown/KavDropDown.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/MenuItemCust/MenuItemCust.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Popover/PopoverButt.h"
#include "MoreUI/Popover/PopoverButtSimple.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace MoreUI {

namespace {

QLabel *galleryText(const QString &key, qreal size = 12, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(localized(key));
    label->setFont(Fonts::text(size, weight));
    return label;
}

// Builds a new form at each call, since the popover is given this function and not a finished
// widget.
QWidget *projectNameForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(galleryText(QStringLiteral("popups_gallery_project_name"), 11, QFont::DemiBold));
    auto *field = new QLineEdit;
    field->setMinimumWidth(180);
    layout->addWidget(field);
    return form;
}

} // namespace

PopupGallery::PopupGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("popups_gallery_title")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(popupColumn(m_columns[0], ColorScheme::light));
    layout->addWidget(popupColumn(m_columns[1], ColorScheme::dark));
}

// m_columns is destroyed before the QWidget base deletes its children, so the two columns are
// deleted here, together with everything inside them.
PopupGallery::~PopupGallery()
{
    // The widgets watching the columns' values go before the values.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QWidget *PopupGallery::popupColumn(Column &column, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    QWidget *page = schemeColumn(scheme);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->setSpacing(10);
    auto *help = new PopoverButtSimple([] { return galleryText(QStringLiteral("popups_gallery_help")); },
        [] {
            // The fixed width makes the text wrap at 200 px, and the popover's height then follows
            // from the number of lines.
            auto *text = galleryText(QStringLiteral("popups_gallery_help_text"));
            text->setWordWrap(true);
            text->setFixedWidth(200);
            return text;
        });
    // The first popover is tied to the column's flag, which lets openDemonstrations open it
    // without a click; the simple one beside it has no such flag.
    layout->addWidget(
        row({ new PopoverButt(
                  Qt::TopEdge, column.popoverShown,
                  [] { return galleryText(QStringLiteral("popups_gallery_popover")); }, &projectNameForm),
            help }));

    // The configuration takes plain colours that know nothing of the scheme, so the fill is chosen
    // here: dark grey or white.
    DDConfig config { 200, 28, 8, 6, dark ? QColor(58, 58, 60) : QColor(255, 255, 255), QColor(0, 0, 0, 40),
        DDConfig::DropDownPickerState::bottom, true, 8, QStringLiteral("chevron.down"),
        localized(QStringLiteral("popups_gallery_choose_sound")) };
    layout->addWidget(new KavDropDown<QString>(config,
        { localized(QStringLiteral("popups_gallery_rain")), localized(QStringLiteral("popups_gallery_fire")),
            localized(QStringLiteral("popups_gallery_river")) },
        column.sound));

    auto *menuButton = new QPushButton(localized(QStringLiteral("popups_gallery_menu_button")));
    // setMenu does not take ownership, so the button is made the menu's parent. The same goes for
    // the action below, which is parented to the menu because addAction does not adopt it.
    auto *menu = new QMenu(menuButton);
    menu->addAction(new MenuItemCust(
        localized(QStringLiteral("popups_gallery_export")), QKeySequence(Qt::CTRL | Qt::Key_E), [] {}, menu));
    menuButton->setMenu(menu);
    layout->addWidget(menuButton, 0, Qt::AlignLeft);
    layout->addSpacing(60);

    auto *field = galleryText(QStringLiteral("popups_gallery_menu_area"));
    field->setAlignment(Qt::AlignCenter);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMinimumSize(240, 60);
    // The field and the menu are kept for openDemonstrations, which needs the field to work out
    // where on the screen the menu opens.
    column.menuField = field;
    // The function makes new items at each call. It holds the column by reference, which works
    // because the entry stays in place in m_columns; the check mark item therefore reads and
    // writes the current pinned value. The submenu has to stay second in the list, as
    // openDemonstrations picks it by position.
    column.menu = contextMenuCust(field, ContextMenuCustTrigger::rightClick, [&column] {
        return QList<QWidget *> {
            new CtxMenuBtn(QStringLiteral("pencil"), { QStringLiteral("popups_gallery_rename") },
                std::nullopt, QKeySequence(Qt::CTRL | Qt::Key_R), true, [] {}),
            new CtxMenu(QStringLiteral("doc.on.doc"), { QStringLiteral("popups_gallery_more") },
                [] {
                    // The submenu's items come from a function of their own; only the deleting one
                    // is given a colour.
                    return QList<QWidget *> {
                        new CtxMenuBtn(QStringLiteral("doc.on.doc"),
                            { QStringLiteral("popups_gallery_copy") }, std::nullopt,
                            QKeySequence(QKeySequence::Copy), true, [] {}),
                        new CtxMenuBtn(QStringLiteral("trash"), { QStringLiteral("popups_gallery_delete") },
                            QColor(255, 59, 48), std::nullopt, true, [] {}),
                    };
                }),
            new CtxMenuToggle({ QStringLiteral("popups_gallery_pinned") },
                { [&column] { return column.pinned; }, [&column](bool on) { column.pinned = on; } }),
        };
    });
    layout->addWidget(field, 0, Qt::AlignLeft);
    layout->addSpacing(120); // room for the menu and its submenu
    layout->addStretch();
    page->setMinimumWidth(440);
    return page;
}

void PopupGallery::openDemonstrations()
{
    for (Column &column : m_columns) {
        ContextMenuCustController *controller = column.menu->controller();
        // The menu opens 16 px in from the field's top left corner. mapToGlobal gives the real
        // place only when the window is already where it will stay on the screen.
        controller->open(
            column.menu->menuContent(), column.menuField, column.menuField->mapToGlobal(QPoint(16, 16)));
        // The root level is taken from the stack only after open(), which puts it there. Index 1
        // in its order is the item with the submenu, and it has to be highlighted first because
        // openHighlightedSubmenu acts on the highlight.
        ContextMenuCustLevel &root = *controller->activeLevelStack()[0];
        root.setHighlight(root.order()[1]);
        root.openHighlightedSubmenu();
        column.popoverShown = true;
    }
}

} // namespace MoreUI
