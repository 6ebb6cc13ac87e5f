/*
 * Shows the filter chips in one horizontal row and handles their selection, hover, scrolling,
 * dragging, menu and renaming. Changes in the projects or the filter store arrive at refresh,
 * which rebuilds the chips, lays them out and then places the highlight. m_chips and m_layout
 * match index by index. Layout frames are in content coordinates; drawnRect turns them into widget
 * coordinates, and hit testing, painting and menu placement go by it. The chips' id texts link
 * frames, hover values and pointer state across rebuilds.
 */
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/ProjectConfirmations.h"
#include "Tavelune/StatsPanel/ProjectNamePopover.h"
#include "Tavelune/StatsPanel/StatsElementKeys.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRowAccessible.h"
#include "Tavelune/StatsPanel/StatsProjectFilterSelection.h"

#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/ElidedText.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "MoreUI/Styles/DestructiveMenuStyle.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace Tavelune {

namespace {

constexpr double chipCornerRadius = 5;
constexpr double chipSidePadding = 6;
constexpr double chipVerticalPadding = 2;
constexpr double chipDot = 6;
constexpr double chipDotSpacing = 4;
constexpr double fadeWidth = 16;

// Measuring and painting share this font, so the laid out widths fit the drawn text. As a local
// static it is made on first use.
const QFont &chipFont()
{
    static const QFont font = PanelFonts::text(10, QFont::DemiBold);
    return font;
}

// Free Flow has a dot although it has no project; relayout and paintChips must agree on this, or
// titles would not fit their chips.
bool hasDot(const StatsProjectChip &chip)
{
    return chip.filter.kind != StatsProjectFilter::Kind::all;
}

QColor secondary(double opacity)
{
    QColor colour
        = MoreUI::SystemColors::secondaryLabel(ThemeManager::shared().scheme() == ColorScheme::dark);
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

} // namespace

StatsProjectFilterRow::StatsProjectFilterRow(StatsProjectFilterSelection &model, ProjectsModel &projects,
    QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_model(model)
    , m_projects(projects)
    , m_clock(clock)
    , m_renameAnchor(new QWidget(this))
    , m_highlightX(0, this, clock)
    , m_highlightWidth(0, this, clock)
{
    installStatsProjectFilterRowAccessible();
    // The key handling reaches the chips by index through these callbacks, in the order count,
    // description, activation and move. They read m_chips when called, so they follow a refresh.
    m_keys = new StatsElementKeys(*this,
        { [this] { return int(m_chips.size()); },
            [this](int index) {
                const QString id = m_chips.at(index).id();
                return StatsElementKeys::Part { drawnRect(id).toAlignedRect(), true, true,
                    selectedChipID() == id, id != QLatin1String("all") };
            },
            [this](int index) { selectChip(m_chips.at(index).id()); },
            [this](int index, int by) -> std::optional<int> {
                // The id is kept because a move can reorder m_chips, after which the index may
                // name another chip.
                const QString id = m_chips.at(index).id();
                moveChip(id, by);
                // Reports where the chip went: one moved from 2 to 3 gives 3, one still at 2 gives
                // nothing.
                for (int i = 0; i < m_chips.size(); ++i)
                    if (m_chips[i].id() == id && i != index)
                        return i;
                return std::nullopt;
            } });
    setAccessibleName(MoreUI::localized(QStringLiteral("stats_a11y_project_filter")));
    setMouseTracking(true);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // While a rename is open the anchor lies over a chip and would otherwise take the mouse events
    // meant for the row.
    m_renameAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_renameAnchor->hide();
    connect(&m_highlightX, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&m_highlightWidth, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(&model.filterStore(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &StatsProjectFilterRow::refresh);
    connect(
        &projects, &Vodoziriru::ObservableObject::objectWillChange, this, &StatsProjectFilterRow::refresh);
    refresh();
}

StatsProjectFilterRow::~StatsProjectFilterRow() = default;

// Gives nothing when no chip carries the stored filter, for example when its project is not in the
// row; no highlight is drawn then.
std::optional<QString> StatsProjectFilterRow::selectedChipID() const
{
    const StatsProjectFilter &filter = m_model.filterStore().value();
    for (const StatsProjectChip &chip : m_chips) {
        if (chip.filter == filter)
            return chip.id();
    }
    return std::nullopt;
}

QString StatsProjectFilterRow::chipTitle(const StatsProjectChip &chip) const
{
    if (chip.project)
        return chip.project->title;
    if (chip.filter.kind == StatsProjectFilter::Kind::none)
        return MoreUI::localized(QStringLiteral("project_free_flow"));
    return MoreUI::localized(QStringLiteral("stats_projects_all"));
}

QString StatsProjectFilterRow::shownTitle(const QString &chipID) const
{
    const Layout *l = layoutOf(chipID);
    return l ? l->shownTitle : QString();
}

// The order matters: layout needs the new chips, and the highlight needs the new frames.
void StatsProjectFilterRow::refresh()
{
    m_chips = m_model.chips(m_projects.projects(), m_projects.freeFlowSlot());
    relayout();
    const std::optional<QString> selected = selectedChipID();
    // m_highlightChip still names the previously highlighted chip here. The highlight slides only
    // from one chip to another; when the same chip has merely moved, it jumps along.
    refreshHighlight(selected && m_highlightChip && selected != m_highlightChip);
    refreshShifts();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

// Measures the titles, settles how much room each may take and places the chips side by side from
// x 0. It needs m_chips up to date and runs again whenever the chips, their titles or the row's
// width change.
void StatsProjectFilterRow::relayout()
{
    const QFontMetricsF metrics(chipFont());
    const double height = chipVerticalPadding * 2 + metrics.height();
    const double top = (rowHeight - height) / 2;
    QStringList titles;
    QList<double> natural;
    double fixed = 0; // padding and dots
    for (const StatsProjectChip &chip : m_chips) {
        titles << chipTitle(chip);
        natural << metrics.horizontalAdvance(titles.back());
        fixed += chipSidePadding * 2 + (hasDot(chip) ? chipDot + chipDotSpacing : 0);
    }
    // Width of the whole row with each title capped at titleRoom. All and one project chip have 12
    // + 22 = 34 fixed; with titles of 40 and 120 and a cap of 80 the row takes 34 + 40 + 80 = 154.
    const auto takes = [&](double titleRoom) {
        double total = fixed;
        for (double n : natural)
            total += std::min(n, titleRoom);
        return total;
    };
    // A row that is a little too wide cuts its longest titles shorter, as far
    // as it must and no shorter than minFittedTitleWidth, so that every chip
    // shows; a row that even so is too wide scrolls, at full titles.
    double titleRoom = maxTitleWidth;
    const double room = width();
    if (takes(maxTitleWidth) > room && takes(minFittedTitleWidth) <= room) {
        double fits = minFittedTitleWidth;
        double tooWide = maxTitleWidth;
        // Halves the interval between a cap that fits and one that does not. fits satisfies the
        // room at every step, so the result never overflows it, and 30 halvings leave a gap far
        // below a pixel.
        for (int step = 0; step < 30; ++step) {
            const double middle = (fits + tooWide) / 2;
            (takes(middle) <= room ? fits : tooWide) = middle;
        }
        titleRoom = fits;
    }
    m_layout.clear();
    double x = 0;
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const StatsProjectChip &chip = m_chips.at(i);
        const QString shown = natural.at(i) > titleRoom
            ? MoreUI::elidedRight(metrics, titles.at(i), titleRoom)
            : titles.at(i);
        // An elided title is often narrower than its cap, and the chip shrinks with it. The
        // minimum keeps the chip within the width that takes counted.
        const double chipWidth = chipSidePadding * 2 + (hasDot(chip) ? chipDot + chipDotSpacing : 0)
            + std::min(metrics.horizontalAdvance(shown), titleRoom);
        m_layout.push_back({ chip.id(), QRectF(x, top, chipWidth, height), shown });
        x += chipWidth;
    }
    m_naturalWidth = takes(maxTitleWidth);
    // A drag works on the frames recorded before it began.
    if (!m_drag) {
        for (const Layout &l : m_layout)
            m_frames.insert(l.chipID, l.frame);
    }
    // The content or the row may have changed width, so the old offset has to be clamped again.
    setScroll(m_scroll);
    updateGeometry();
}

// The pointer leads into m_layout and is valid only until the next relayout.
const StatsProjectFilterRow::Layout *StatsProjectFilterRow::layoutOf(const QString &chipID) const
{
    for (const Layout &l : m_layout) {
        if (l.chipID == chipID)
            return &l;
    }
    return nullptr;
}

const StatsProjectChip *StatsProjectFilterRow::chipNamed(const QString &chipID) const
{
    for (const StatsProjectChip &chip : m_chips) {
        if (chip.id() == chipID)
            return &chip;
    }
    return nullptr;
}

std::optional<QRectF> StatsProjectFilterRow::recordedFrame(const QString &chipID) const
{
    const auto it = m_frames.constFind(chipID);
    return it == m_frames.constEnd() ? std::nullopt : std::optional<QRectF>(*it);
}

// Where the chip appears in the widget: a frame starting at 120 with no offset and a scroll of 50
// is drawn at 70. An unknown id gives an empty rectangle.
QRectF StatsProjectFilterRow::drawnRect(const QString &chipID) const
{
    const Layout *l = layoutOf(chipID);
    return l ? l->frame.translated(chipOffset(chipID) - m_scroll, 0) : QRectF();
}

// Only x counts, so the strips above and below a chip belong to it too. The right edge is excluded
// because resting neighbours share it: with chips at 0 to 50 and 50 to 110, x 50 finds the second.
std::optional<QString> StatsProjectFilterRow::chipAt(QPointF widgetPos) const
{
    for (const Layout &l : m_layout) {
        const QRectF r = drawnRect(l.chipID);
        if (widgetPos.x() >= r.left() && widgetPos.x() < r.right())
            return l.chipID;
    }
    return std::nullopt;
}

// Frames start at 0 and leave no gaps, so the last right edge is the total width.
double StatsProjectFilterRow::contentWidth() const
{
    return m_layout.isEmpty() ? 0 : m_layout.back().frame.right();
}

QSize StatsProjectFilterRow::sizeHint() const
{
    // What the chips take at full titles, whatever room they are given.
    return { int(std::ceil(m_naturalWidth)), rowHeight };
}

bool StatsProjectFilterRow::scrolls() const
{
    return contentWidth() > width();
}

MoreUI::Animation StatsProjectFilterRow::spring(double response) const
{
    if (MoreUI::AccessibilityFlags::shared().reduceMotion())
        return MoreUI::Animation::none();
    return MoreUI::Animation::spring(response, 1.0);
}

// Gives the chip's value, made at 0 on first use and connected so that its changes repaint the
// row. The hash holds plain pointers; the row is passed as the parent.
MoreUI::AnimatedValue &StatsProjectFilterRow::animated(
    QHash<QString, MoreUI::AnimatedValue *> &values, const QString &chipID)
{
    auto it = values.find(chipID);
    if (it == values.end()) {
        auto *value = new MoreUI::AnimatedValue(0, this, m_clock);
        connect(value, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
        it = values.insert(chipID, value);
    }
    return **it;
}

// --- selection

void StatsProjectFilterRow::selectChip(const QString &chipID)
{
    if (const StatsProjectChip *chip = chipNamed(chipID))
        m_model.selectFilter(chip->filter);
}

// Moves the highlight's centre and width to the selected chip. Without such a chip it forgets the
// last one, so that a later highlight appears in place rather than sliding from an outdated
// position.
void StatsProjectFilterRow::refreshHighlight(bool animate)
{
    const std::optional<QString> selected = selectedChipID();
    const Layout *l = selected ? layoutOf(*selected) : nullptr;
    if (!l) {
        m_highlightChip.reset();
        return;
    }
    const double x = l->frame.center().x();
    const double width = l->frame.width();
    if (animate) {
        m_highlightX.animateTo(x, spring(0.1));
        m_highlightWidth.animateTo(width, spring(0.1));
    } else {
        m_highlightX.setValue(x);
        m_highlightWidth.setValue(width);
    }
    m_highlightChip = selected;
}

// Only centre and width are animated; top and height come from the frame. A centre of 85 and a
// width of 50 put the left edge at 60. The selected chip's offset and the scroll are then applied
// as in drawnRect.
std::optional<QRectF> StatsProjectFilterRow::highlightRect() const
{
    const std::optional<QString> selected = selectedChipID();
    const Layout *l = selected ? layoutOf(*selected) : nullptr;
    if (!l)
        return std::nullopt;
    // During a drag it stays with the selected chip's frame from the drag's start.
    QRectF base;
    if (m_drag && m_drag->highlightRect)
        base = *m_drag->highlightRect;
    else
        base = QRectF(0, l->frame.top(), m_highlightWidth.value(), l->frame.height())
                   .translated(m_highlightX.value() - m_highlightWidth.value() / 2, 0);
    return base.translated(chipOffset(*selected) - m_scroll, 0);
}

// --- hover

void StatsProjectFilterRow::setHovered(bool hovering, const QString &chipID)
{
    // Hover stays as it was while a chip is dragged across the others.
    if (m_drag)
        return;
    const std::optional<QString> before = m_hovered;
    // Leaving clears the hover only if it still belongs to that chip, so a late leave cannot wipe
    // out a newer one.
    if (hovering)
        m_hovered = chipID;
    else if (m_hovered == chipID)
        m_hovered.reset();
    if (before == m_hovered)
        return;
    if (before)
        animated(m_hover, *before).animateTo(0, spring(0.1));
    if (m_hovered)
        animated(m_hover, *m_hovered).animateTo(1, spring(0.1));
}

void StatsProjectFilterRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The exchange empties m_pointerChip and hands over the old chip, so the next move into the
    // row counts as an entry again.
    if (m_pointerChip)
        setHovered(false, *std::exchange(m_pointerChip, std::nullopt));
}

// --- scrolling

void StatsProjectFilterRow::setScroll(double offset)
{
    // Content of 400 in a width of 300 scrolls from 0 to 100. Narrower content gives a limit of 0,
    // since std::clamp must not get an upper bound below the lower one.
    const double limit = std::max(0.0, contentWidth() - width());
    const double clamped = std::clamp(offset, 0.0, limit);
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    update();
}

void StatsProjectFilterRow::scrollToSelection()
{
    const std::optional<QString> selected = selectedChipID();
    // Aims to centre the chip; setScroll clamps, so chips near either end stay off centre.
    if (const Layout *l = selected ? layoutOf(*selected) : nullptr)
        setScroll(l->frame.center().x() - width() / 2.0);
}

void StatsProjectFilterRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show scrolls to the selection; later ones keep the offset the row had.
    if (std::exchange(m_appeared, true))
        return;
    scrollToSelection();
    // Once more after the first layout has given the row its width.
    QTimer::singleShot(0, this, &StatsProjectFilterRow::scrollToSelection);
}

void StatsProjectFilterRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Title fitting depends on the width alone. The highlight jumps to its new frame, as the
    // selection has not changed.
    if (event->size().width() != event->oldSize().width()) {
        relayout();
        refreshHighlight(false);
    }
    setScroll(m_scroll);
}

void StatsProjectFilterRow::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel deltas are preferred where the device gives them; otherwise a usual wheel notch of 120
    // becomes 30 pixels. The horizontal part wins if present, and a plain vertical wheel moves the
    // row as well.
    const double delta = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                          : (angle.x() != 0 ? angle.x() : angle.y()) / 4.0;
    const double before = m_scroll;
    setScroll(m_scroll - delta);
    // At either end the event stays unaccepted, so that a parent can scroll instead.
    event->setAccepted(m_scroll != before);
}

void StatsProjectFilterRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Localized titles change their widths, so a repaint alone would not do.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

// --- mouse

void StatsProjectFilterRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedChip = chipAt(event->position());
    // Kept in content coordinates, so scrolling during the press counts as movement: pressed at 80
    // with scroll 20 is 100, released at 80 with scroll 50 is 130, a translation of 30.
    m_pressX = event->position().x() + m_scroll;
}

void StatsProjectFilterRow::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x() + m_scroll;
    // All never takes part in a drag.
    if (m_pressedChip && (event->buttons() & Qt::LeftButton) && *m_pressedChip != QLatin1String("all"))
        dragChanged(x - m_pressX, m_pressX, x, *m_pressedChip);
    const std::optional<QString> under = chipAt(event->position());
    // Enter and leave are derived from moves, which mouse tracking delivers without a button held.
    // The old chip is left before the new one is entered.
    if (under != m_pointerChip) {
        if (m_pointerChip)
            setHovered(false, *m_pointerChip);
        if (under)
            setHovered(true, *under);
        m_pointerChip = under;
    }
}

void StatsProjectFilterRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedChip) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QString chip = *std::exchange(m_pressedChip, std::nullopt);
    const double translation = event->position().x() + m_scroll - m_pressX;
    // The All chip is a plain button: it selects when released over itself.
    if (chip == QLatin1String("all")) {
        if (chipAt(event->position()) == chip)
            selectChip(chip);
        return;
    }
    // Every release of a press on another chip ends up here, a plain click included, which arrives
    // with a translation of 0 if nothing moved.
    dragEnded(translation, chip);
}

// --- menu and rename

void StatsProjectFilterRow::contextMenuEvent(QContextMenuEvent *event)
{
    // By keys the menu is the focused chip's, below that chip: the event's
    // point is only the middle of the row.
    const MoreUI::MenuOpening opening = MoreUI::menuOpening(*event);
    const bool byKeys = opening == MoreUI::MenuOpening::keys;
    const int focused = m_keys->current();
    std::optional<QString> chip;
    // The focused index is checked against the current chips before use. With no chip, or one
    // without a project, the event is ignored and passes to the parent.
    if (!byKeys)
        chip = chipAt(event->pos());
    else if (hasFocus() && focused >= 0 && focused < m_chips.size())
        chip = m_chips.at(focused).id();
    QMenu *menu = chip ? makeMenu(*chip) : nullptr;
    if (!menu) {
        event->ignore();
        return;
    }
    MoreUI::popupMenu(
        *menu, byKeys ? mapToGlobal(drawnRect(*chip).bottomLeft().toPoint()) : event->globalPos(), opening);
}

// Builds the menu of a project's chip; All and Free Flow have no project and get none. The menu
// deletes itself on closing.
QMenu *StatsProjectFilterRow::makeMenu(const QString &chipID)
{
    const StatsProjectChip *chip = chipNamed(chipID);
    if (!chip || !chip->project)
        return nullptr;
    // The actions keep the id, not the chip pointer, which a refresh would invalidate. Archive and
    // delete look the project up again when triggered and do nothing if it is gone.
    const QUuid id = chip->project->id;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(MoreUI::localized(QStringLiteral("project_rename"))), &QAction::triggered, this,
        [this, id] { beginRename(id); });
    connect(menu->addAction(MoreUI::localized(QStringLiteral("project_archive"))), &QAction::triggered, this,
        [this, id] {
            if (const auto project = m_projects.project(id))
                confirmArchiveProject(*project, m_projects, this, m_alertSound);
        });
    menu->addSeparator();
    QAction *remove = menu->addAction(MoreUI::localized(QStringLiteral("project_delete")));
    MoreUI::DestructiveMenuStyle::markDestructive(*menu, *remove);
    connect(remove, &QAction::triggered, this, [this, id] {
        if (const auto project = m_projects.project(id))
            confirmDeleteProject(*project, m_projects, {}, this, m_alertSound);
    });
    return menu;
}

void StatsProjectFilterRow::beginRename(const QUuid &projectId)
{
    // Opens from the event loop, after the menu action has been dealt with. With the row as
    // context, the call is dropped if the row is destroyed first.
    QTimer::singleShot(0, this, [this, projectId] { openRename(projectId); });
}

void StatsProjectFilterRow::openRename(const QUuid &projectId)
{
    const std::optional<StatsProject> project = m_projects.project(projectId);
    // Built through a chip so that the text has the same form as the ids in m_layout. Without a
    // laid out chip there is nothing to anchor the popover to.
    const QString chipID = StatsProjectChip { StatsProjectFilter::project(projectId), project }.id();
    if (!project || !layoutOf(chipID))
        return;
    // Another project's popover gives way to this one.
    if (m_renamePopover) {
        // Disconnected before closing, so that its closed signal does not touch the anchor or
        // m_renaming, which now serve the new popover.
        m_renamePopover->disconnect(this);
        m_renamePopover->close();
    }
    m_renaming = projectId;
    m_renameAnchor->setGeometry(drawnRect(chipID).toAlignedRect());
    m_renameAnchor->show();
    auto *content = new ProjectNamePopover(
        ProjectNamePopover::Mode::rename(project->title), [this] { closeRename(); },
        [this, projectId](const QString &title, const QString &colorHex) {
            m_projects.rename(projectId, title);
            m_projects.setColor(projectId, colorHex);
        },
        project->colorHex, nullptr, m_clock);
    m_renamePopover = ProjectNamePopover::present(content, m_renameAnchor);
    // Dismissed from outside (a click elsewhere, Escape): forget it unless another one took over.
    connect(m_renamePopover, &MoreUI::PopoverWindow::closed, this, [this, projectId] {
        if (m_renaming == projectId)
            m_renaming.reset();
        // This also covers closeRename, which resets m_renaming before it closes the popover.
        if (!m_renaming)
            m_renameAnchor->hide();
    });
}

void StatsProjectFilterRow::closeRename()
{
    m_renaming.reset();
    if (m_renamePopover)
        m_renamePopover->close();
}

// --- painting

void StatsProjectFilterRow::paintEvent(QPaintEvent *)
{
    // paintChips reads the first layout entry and must not run without one.
    if (m_layout.isEmpty())
        return;
    // With content of 400, a width of 300 and a scroll of 100, chips are hidden on the left only.
    const bool moreLeft = m_scroll > 0;
    const bool moreRight = m_scroll < contentWidth() - width();
    if (!moreLeft && !moreRight) {
        QPainter painter(this);
        paintChips(painter);
        return;
    }
    // Chips out of sight: the row fades out at the edges they lie beyond.
    const qreal ratio = devicePixelRatioF();
    // The layer is sized in device pixels to stay sharp on scaled screens, rounded up so that it
    // covers the row at fractional ratios.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (m_fadeLayer.size() != pixels)
        m_fadeLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_fadeLayer.setDevicePixelRatio(ratio);
    m_fadeLayer.fill(Qt::transparent);
    {
        // The scope ends this painter before the image is drawn onto the widget.
        QPainter layer(&m_fadeLayer);
        paintChips(layer);
        // A width of 320 fades over 0.05 of the row at each side. The limit of 0.5 keeps the two
        // inner stops from crossing in a row narrower than 32, and the lower bound of 1 avoids
        // dividing by zero.
        const double edge = std::min(0.5, fadeWidth / std::max(1, width()));
        QLinearGradient fade(0, 0, width(), 0);
        fade.setColorAt(0, moreLeft ? Qt::transparent : Qt::black);
        fade.setColorAt(edge, Qt::black);
        fade.setColorAt(1 - edge, Qt::black);
        fade.setColorAt(1, moreRight ? Qt::transparent : Qt::black);
        // Keeps the chips in proportion to the gradient's alpha, so black leaves them as they are
        // and transparent removes them.
        layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layer.fillRect(rect(), fade);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_fadeLayer);
}

void StatsProjectFilterRow::paintChips(QPainter &painter) const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    painter.setRenderHint(QPainter::Antialiasing);

    // Painted before the clip is set, so it lies beneath the track's tint and is not cut off by
    // it.
    if (const std::optional<QRectF> highlight = highlightRect()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(secondary(0.4));
        painter.drawRoundedRect(*highlight, chipCornerRadius, chipCornerRadius);
    }

    const QRectF first = m_layout.front().frame;
    QPainterPath track;
    // The track spans the whole content and scrolls with it, so its rounded corners appear at the
    // ends of the chips, not at the edges of the widget.
    track.addRoundedRect(
        QRectF(-m_scroll, first.top(), contentWidth(), first.height()), chipCornerRadius, chipCornerRadius);
    painter.fillPath(track, secondary(0.1));
    painter.setClipPath(track);

    painter.setFont(chipFont());
    const QFontMetricsF metrics(chipFont());
    const auto paintChip = [&](const StatsProjectChip &chip, const Layout &l) {
        const QRectF r = drawnRect(l.chipID);
        // Reads the hash directly because animated would insert a value; a chip never hovered
        // counts as 0.
        const double hover = m_hover.contains(l.chipID) ? m_hover.value(l.chipID)->value() : 0;
        if (hover > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(secondary(0.05 * std::min(1.0, hover)));
            painter.drawRoundedRect(r, chipCornerRadius, chipCornerRadius);
        }
        double x = r.left() + chipSidePadding;
        if (hasDot(chip)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(projectColor(chip.project ? chip.project->colorHex : std::nullopt).toQColor());
            painter.drawEllipse(QRectF(x, r.center().y() - chipDot / 2, chipDot, chipDot));
            x += chipDot + chipDotSpacing;
        }
        painter.setPen(palette.textPrimary);
        // The chip's height is the font's height plus both paddings, so the ascent below the top
        // padding centres the line.
        const double baseline = r.top() + chipVerticalPadding + metrics.ascent();
        painter.drawText(QPointF(x, baseline), l.shownTitle);
    };
    // Stays -1 when no chip is being dragged.
    int dragged = -1;
    for (int i = 0; i < m_chips.size(); ++i) {
        if (isDragged(m_layout[i].chipID)) {
            dragged = i;
            continue;
        }
        paintChip(m_chips[i], m_layout[i]);
    }
    // The dragged chip rides over the others.
    if (dragged >= 0)
        paintChip(m_chips[dragged], m_layout[dragged]);
}

} // namespace Tavelune
