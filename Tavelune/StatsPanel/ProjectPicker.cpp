/*
 * Shows the current project on a button and opens the menu and popover that change it. It keeps no
 * copy of the project: title, dot colour and size are read from the model when needed, and
 * refresh() measures, repaints and renames the button when the model signals a change. A menu
 * choice goes straight to the model. Creating goes from the menu through a zero timer to the
 * popover, whose commit makes the project and then selects it.
 */
#include "Tavelune/StatsPanel/ProjectPicker.h"

#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/ProjectChoicePickers.h"
#include "Tavelune/StatsPanel/ProjectNamePopover.h"
#include "Tavelune/StatsPanel/ProjectPickerAccessible.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace Tavelune {

namespace {

// Measures in logical pixels, used by both sizeHint() and paintEvent(). From left to right they
// add up to 7 + 7 + 6 + title + 6 + 9 + 7, which is 42 plus the title's width, so at most 156
// before rounding.
constexpr double pickerDot = 7;
constexpr double pickerSpacing = 6;
constexpr double pickerChevron = 9;
constexpr double pickerSidePadding = 7;
constexpr double pickerVerticalPadding = 3;
constexpr double pickerRestingOpacity = 0.13;
constexpr double pickerHoverOpacity = 0.2;

// One font for measuring and painting; were they to differ, the title would no longer fit the
// width reserved for it.
const QFont &titleFont()
{
    static const QFont font = PanelFonts::text(13);
    return font;
}

} // namespace

ProjectPicker::ProjectPicker(ProjectsModel &projects, QWidget *parent, const MoreUI::AnimationClock &clock)
    : QAbstractButton(parent)
    , m_projects(projects)
    , m_clock(clock)
    , m_background(pickerRestingOpacity, this, clock)
{
    // Comes before the accessible name is set: Qt keeps the interface it first makes for an
    // object, so the factory has to be there before one is asked for.
    installProjectPickerAccessible();
    // Reached with Tab only; a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tellAccessibleName();
    connect(&m_background, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&projects, &Vodoziriru::ObservableObject::objectWillChange, this, &ProjectPicker::refresh);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    // Connected to the press, not the click, so the menu opens as the mouse button goes down.
    connect(this, &QAbstractButton::pressed, this, &ProjectPicker::openMenu);
}

QString ProjectPicker::currentTitle() const
{
    const std::optional<QUuid> &id = m_projects.currentProjectId();
    if (const std::optional<StatsProject> project = id ? m_projects.project(*id) : std::nullopt)
        return project->title;
    return MoreUI::localized(QStringLiteral("project_free_flow"));
}

QColor ProjectPicker::currentDotColor() const
{
    const std::optional<QUuid> &id = m_projects.currentProjectId();
    const std::optional<StatsProject> project = id ? m_projects.project(*id) : std::nullopt;
    return projectColor(project ? project->colorHex : QStringLiteral("#9B9BA0")).toQColor();
}

// The title sets the width, so a new one needs a new size as well as a repaint. updateGeometry()
// tells a surrounding layout, and adjustSize() resizes the button where there is none.
void ProjectPicker::refresh()
{
    updateGeometry();
    adjustSize();
    update();
    tellAccessibleName();
}

void ProjectPicker::tellAccessibleName()
{
    MoreUI::setAccessibleLabelAndValue(
        *this, MoreUI::localized(QStringLiteral("main_project_caption")), currentTitle());
}

// A title 80 wide keeps 80, one 200 wide gets 114 and is elided when painted.
double ProjectPicker::titleWidth() const
{
    return std::min(titleMaxWidth, QFontMetricsF(titleFont()).horizontalAdvance(currentTitle()));
}

QSize ProjectPicker::sizeHint() const
{
    const double width
        = pickerSidePadding * 2 + pickerDot + pickerSpacing + titleWidth() + pickerSpacing + pickerChevron;
    const double height = pickerVerticalPadding * 2 + QFontMetricsF(titleFont()).height();
    // Rounded up, so a fraction of a pixel never cuts the content: a title 60.3 wide gives 102.3,
    // hence 103.
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

// --- menu

void ProjectPicker::openMenu()
{
    // The menu deletes itself on closing, which also clears this QPointer. Until then another
    // press opens no second menu.
    if (m_menu)
        return;
    QMenu *menu = makeMenu();
    // An open menu takes the mouse, so the button may not see the release that would raise it
    // again.
    connect(menu, &QMenu::aboutToHide, this, [this] { setDown(false); });
    m_menu = menu;
    MoreUI::popupMenu(*menu, mapToGlobal(QPoint(0, height())), m_pressOrigin.opening());
}

QMenu *ProjectPicker::makeMenu()
{
    // As a child of the picker the menu cannot outlive it, which the callbacks capturing `this`
    // rely on.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ProjectChoicePickers::addTo(*menu, m_projects.currentProjectId(), m_projects.activeProjects(),
        [this](const std::optional<QUuid> &id) { m_projects.setCurrentProject(id, true); });
    menu->addSeparator();
    connect(menu->addAction(MoreUI::localized(QStringLiteral("main_project_new"))), &QAction::triggered, this,
        &ProjectPicker::beginCreating);
    connect(menu->addAction(MoreUI::localized(QStringLiteral("main_project_edit"))), &QAction::triggered,
        this, [this] { MainMenuActions::shared().openSettings(window(), settingsProjectsTab); });
    return menu;
}

// --- creating

void ProjectPicker::beginCreating()
{
    // Lets the menu finish its own event handling before the popover opens. With `this` as context
    // the call is dropped if the picker is destroyed first.
    QTimer::singleShot(0, this, &ProjectPicker::openCreatePopover);
}

void ProjectPicker::openCreatePopover()
{
    if (isCreating())
        return;
    auto *content = new ProjectNamePopover(
        ProjectNamePopover::Mode::create(nextProjectColor(m_projects.usedColorHexes())),
        [this] {
            // Looked up when the form closes, not when the callback is made: m_createPopover is
            // set only after the form exists. It is null again once the window is gone.
            if (m_createPopover)
                m_createPopover->close();
        },
        [this](const QString &title, const QString &colorHex) { createProject(title, colorHex); },
        std::nullopt, nullptr, m_clock);
    m_createPopover = ProjectNamePopover::present(content, this);
}

void ProjectPicker::createProject(const QString &title, const QString &colorHex)
{
    // When the model returns no project, the current choice stays as it is.
    if (const std::optional<StatsProject> project
        = m_projects.createProject(title, colorHex, QUuid::createUuid()))
        m_projects.setCurrentProject(project->id, true);
}

// --- look

void ProjectPicker::setHovering(bool hovering)
{
    m_hovering = hovering;
    const double target = hovering ? pickerHoverOpacity : pickerRestingOpacity;
    // Compares with the target, not the value on its way there, so a repeated enter or leave does
    // not restart a running animation.
    if (m_background.target() == target)
        return;
    m_background.animateTo(target,
        MoreUI::AccessibilityFlags::shared().reduceMotion() ? MoreUI::Animation::none()
                                                            : MoreUI::Animation::spring(0.1, 1.0));
}

void ProjectPicker::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void ProjectPicker::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void ProjectPicker::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The caption and the Free Flow title are localized, so a new language can change the width
    // too.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void ProjectPicker::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const bool dark = ThemeManager::shared().scheme() == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = MoreUI::SystemColors::secondaryLabel(dark);
    // Scales the colour's own alpha instead of replacing it: an alpha of 0.5 at the resting 0.13
    // gives 0.065.
    background.setAlphaF(background.alphaF() * m_background.value());
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);

    const double middle = height() / 2.0;
    double x = pickerSidePadding;
    painter.setBrush(currentDotColor());
    painter.drawEllipse(QRectF(x, middle - pickerDot / 2, pickerDot, pickerDot));
    x += pickerDot + pickerSpacing;

    const QFontMetricsF metrics(titleFont());
    const double width = titleWidth();
    painter.setFont(titleFont());
    painter.setPen(palette.textPrimary);
    const QString title = metrics.elidedText(currentTitle(), Qt::ElideRight, width);
    // The point given to drawText() is the baseline, hence the ascent below the top padding.
    painter.drawText(QPointF(x, pickerVerticalPadding + metrics.ascent()), title);
    // Moves on by the reserved width, not that of the elided text, so the chevron keeps its place.
    // A title 60 wide starts at 20 and puts the chevron at 86, which ends at 95 and leaves the 7
    // of padding.
    x += width + pickerSpacing;

    MoreUI::SymbolIcons::paint(painter, QRectF(x, middle - pickerChevron / 2, pickerChevron, pickerChevron),
        QStringLiteral("chevron.down"), palette.textSecondary);
}

} // namespace Tavelune
