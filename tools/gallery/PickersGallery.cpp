/*
 * Shows the step-by-step view and the pickers in a light and a dark column, each bound to its own
 * entry of m_columns. pickersColumn builds the widgets around references to that entry and stores
 * in it the controller and the picker that are needed later. openDemonstrations uses the stored
 * pickers, so it depends on the constructor having filled both entries. The destructor takes the
 * widgets down before the values they refer to.
 */
#include "tools/gallery/PickersGallery.h"

#include "tools/gallery/GalleryParts.h"

#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/ColorPicker/KavColorPicker.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Popover/PopoverButt.h"
#include "MoreUI/Prelude/PreludePage.h"
#include "MoreUI/Prelude/PreludeTabView.h"
#include "MoreUI/Prelude/PreludeTabViewController.h"
#include "MoreUI/WheelPicker/WheelPicker.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

namespace MoreUI {

namespace {

QLabel *pickerText(const QString &key)
{
    auto *label = new QLabel(localized(key));
    label->setFont(Fonts::text(13));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Three pages; the middle one may be left once its box is ticked.
std::vector<QWidget *> preludePages()
{
    auto *choice = new QWidget;
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(pickerText(QStringLiteral("pickers_gallery_page_choose")));
    auto *agree = new QCheckBox(localized(QStringLiteral("pickers_gallery_agree")));
    choiceLayout->addWidget(agree, 0, Qt::AlignCenter);
    // The page starts closed, and the box's state is passed straight to it, so clearing the tick
    // closes the page again.
    auto *page = new PreludePage(false, choice);
    QObject::connect(agree, &QCheckBox::toggled, page, &PreludePage::setCanProceed);
    return { pickerText(QStringLiteral("pickers_gallery_page_welcome")), page,
        pickerText(QStringLiteral("pickers_gallery_page_done")) };
}

// Makes the wheel's row for one value; the wheel is given this function and not ready widgets.
QWidget *minutesRow(const int &minutes)
{
    auto *label = new QLabel(QString::number(minutes));
    label->setFont(Fonts::digits(15));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    return label;
}

} // namespace

PickersGallery::PickersGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(localized(QStringLiteral("pickers_gallery_title")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pickersColumn(m_columns[0], ColorScheme::light));
    layout->addWidget(pickersColumn(m_columns[1], ColorScheme::dark));
}

// Left to itself, the QWidget base would delete its children only after m_columns is gone.
// Deleting the two direct children is enough, as each column takes its own subtree with it.
PickersGallery::~PickersGallery()
{
    // The widgets bound to the columns' values go before the values.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QWidget *PickersGallery::pickersColumn(Column &column, ColorScheme scheme)
{
    QWidget *page = schemeColumn(scheme);
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->setSpacing(8);

    layout->addWidget(heading(localized(QStringLiteral("pickers_gallery_prelude"))));
    // The page is the controller's parent, so the controller lives as long as the widgets that use
    // it.
    column.prelude = new PreludeTabViewController({}, page);
    auto *prelude = new PreludeTabView(column.prelude, preludePages());
    prelude->setFixedSize(300, 130);
    auto *next = new QPushButton(localized(QStringLiteral("pickers_gallery_next")));
    connect(next, &QPushButton::clicked, column.prelude, &PreludeTabViewController::next);
    layout->addWidget(row({ prelude, next }));

    layout->addWidget(heading(localized(QStringLiteral("pickers_gallery_colors"))));
    auto *circle = new CirclePickerView(column.ringColor);
    circle->setFixedSize(150, 150);
    std::vector<int> minutes;
    // Gives the twelve values 5, 10 and so on up to 60. The starting value of 25 has to be among
    // them for the wheel to have a row to stand on.
    for (int m = 5; m <= 60; m += 5)
        minutes.push_back(m);
    auto *wheel
        = new WheelPicker<int>(column.minutes, minutes, { 26, true, std::nullopt, false }, &minutesRow);
    wheel->setFixedWidth(120);
    // The empty label keeps the circle and the wheel apart: the row's spacing of 8 applies on both
    // sides of it, making at least 16.
    layout->addWidget(row({ circle, new QLabel, wheel }));

    layout->addSpacing(280); // room for the colour picker's popover, which opens above it
    layout->addStretch();
    layout->addWidget(heading(localized(QStringLiteral("pickers_gallery_palette"))));
    column.picker = new KavColorPicker(column.buttonColor);
    layout->addWidget(row({ column.picker }));
    page->setMinimumWidth(420);
    return page;
}

void PickersGallery::openDemonstrations()
{
    // Each picker has its own presented flag, so both popovers are opened one after the other.
    for (Column &column : m_columns)
        column.picker->isPresented() = true;
}

} // namespace MoreUI
