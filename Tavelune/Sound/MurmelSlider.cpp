/*
 * Draws one sound tile and ties its controls to the model: a checkable title switches the sound, a
 * slider sets its volume, and the binaural tile has a corner button that opens the beat picker.
 * User edits copy the configuration, change one field and write it back through m_model; refresh()
 * goes the other way and copies the model into the controls. While the sound is off, an overlay on
 * the slider turns a click into switching on. The corner button follows hover, focus and the
 * popover through updateBeatButton().
 */
#include "Tavelune/Sound/MurmelSlider.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BinauralBeatPicker.h"
#include "Tavelune/Sound/ClickToSeekModifier.h"
#include "Tavelune/Sound/FittedText.h"
#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Sound/TransparentButtonStyle.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Helpers/FocusedControlKeys.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

constexpr int topPadding = 5;
constexpr int titleHeight = 55;
constexpr int sliderGap = 6;
constexpr int sliderInset = 3; // keeps the track inside the card's corners
// What the tile has left after 5 + 55 + 6 + 3 = 69 pixels, so enlarging another part shrinks the
// slider.
constexpr int sliderHeight = MurmelSlider::tileHeight - topPadding - titleHeight - sliderGap - sliderInset;
constexpr int beatSymbolSize = 12;
constexpr int beatPadding = 5;
constexpr double beatFade = 0.12;

// Scales the colour's own alpha, so a translucent theme colour stays translucent: alpha 0.5 at
// opacity 0.8 becomes 0.4.
QColor sliderFaded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

// The corner button and its animation exist only on the binaural tile, so code that uses them
// tests for null first. A given clock drives both the title's animation and the corner button's
// fade.
MurmelSlider::MurmelSlider(Model model, QWidget *parent, const MoreUI::AnimationClock *clock)
    : QWidget(parent)
    , m_model(std::move(model))
    // Made first, the corner button is read and reached before the title.
    , m_beatButton(m_model.get().murmel == Murmel::binaural
              ? new MoreUI::StyledButton(std::make_shared<TransparentButtonStyle>(), this)
              : nullptr)
    , m_title(new MoreUI::StyledButton(std::make_shared<MoreUI::BtnKavStylesSet::Tavelune>(1.0), this))
    , m_slider(new MoreUI::CompactSlider(this))
    , m_sliderOpacity(new QGraphicsOpacityEffect(m_slider))
    , m_overlay(new QWidget(this))
    , m_beatHz(nullptr, ConfigFile::stored().binauralBeatHz)
{
    setFixedSize(tileWidth, tileHeight);
    setAttribute(Qt::WA_Hover);
    const MurmelCnfg initial = m_model.get();

    if (clock)
        m_title->setAnimationClock(*clock);
    m_title->setGeometry(0, topPadding, tileWidth, titleHeight);
    m_title->setCursor(Qt::PointingHandCursor);
    // A toggle checked while the tile is on; a click does not take the focus.
    m_title->setCheckable(true);
    m_title->setFocusPolicy(Qt::TabFocus);
    MoreUI::setFocusRingRadius(*m_title, 8);
    MoreUI::setReturnPresses(*m_title);
    m_title->setLabelPainter(
        [this](QPainter &p, const QRectF &r) {
            // Read at each paint rather than captured, so a call to update() is enough to show a
            // changed model.
            const MurmelCnfg cnfg = m_model.get();
            const QColor colour
                = sliderFaded(ThemeManager::shared().palette().textPrimary, cnfg.disabled ? 0.8 : 1.0);
            // Centres a 32-pixel symbol row, a 2-pixel gap and a 14-pixel line, 48 in all. In a
            // rectangle from 0 to 55 the centre is 27.5, so the block starts at 3.5, the symbol at
            // 7 and the text at 37.5.
            const qreal blockTop = r.center().y() - (32 + 2 + 14) / 2.0;
            MoreUI::SymbolIcons::paint(
                p, QRectF(r.center().x() - 12.5, blockTop + 3.5, 25, 25), symbol(cnfg.murmel), colour);
            p.setPen(colour);
            const QRectF line(r.left() + 2, blockTop + 34, r.width() - 4, 14);
            const QFont font = PanelFonts::text(11);
            // Every tile shrinks its title as far as the longest title needs, so all share one size.
            qreal scale = 1;
            for (const Murmel murmel : allMurmels)
                scale = std::min(scale, fittedScale(font, title(murmel), line.width(), 0.8));
            // The shared scale is already applied; a minimum of 1.0 prevents a further shrink for
            // this title alone, and what is still too wide is elided.
            drawFittedLine(p, line, title(cnfg.murmel), scale < 1 ? scaledFont(font, scale) : font, 1.0);
        },
        QSize(tileWidth, titleHeight));
    // Clicks, keys and assistive technology all check or uncheck it.
    connect(m_title, &QAbstractButton::toggled, this, &MurmelSlider::setOn);

    const QRect sliderRect(
        sliderInset, topPadding + titleHeight + sliderGap, tileWidth - 2 * sliderInset, sliderHeight);
    m_slider->setGeometry(sliderRect);
    m_slider->setRange(0, 1);
    m_slider->setStep(volumeStep);
    m_slider->setHandleWidth(3);
    m_slider->setHandleAndScaleOnHoverOnly(true);
    // Set before valueEdited is connected, so the initial value cannot come back as an edit.
    m_slider->setValue(initial.volume);
    m_slider->setGraphicsEffect(m_sliderOpacity);
    const auto setVolume = [this](float volume) {
        MurmelCnfg cnfg = m_model.get();
        cnfg.volume = volume;
        m_model.set(cnfg);
    };
    connect(m_slider, &MoreUI::CompactSlider::valueEdited, this, setVolume);
    m_seek = new ClickToSeekModifier(
        m_slider, [this] { return m_model.get().volume; }, setVolume, volumeStep, 0, 1);

    // Covers exactly the slider's rectangle; its mouse events are handled in eventFilter().
    m_overlay->setGeometry(sliderRect);
    m_overlay->installEventFilter(this);

    if (m_beatButton) {
        // 12 + 2 * 5 = 22 pixels, so the button takes clicks a little outside its symbol.
        const int side = beatSymbolSize + 2 * beatPadding;
        m_beatButton->setLabelPainter(
            [](QPainter &p, const QRectF &r) {
                MoreUI::SymbolIcons::paint(p, r, u"slider.horizontal.3"_s, p.pen().color());
            },
            QSize(beatSymbolSize, beatSymbolSize));
        m_beatButton->setLabelMargins(QMargins(beatPadding, beatPadding, beatPadding, beatPadding));
        m_beatButton->setGeometry(0, 0, side, side);
        m_beatButton->setCursor(Qt::PointingHandCursor);
        m_beatButton->setFocusPolicy(Qt::TabFocus);
        MoreUI::setFocusRingRadius(*m_beatButton, 4);
        m_beatButton->installEventFilter(this);
        m_beatOpacity = new QGraphicsOpacityEffect(m_beatButton);
        m_beatButton->setGraphicsEffect(m_beatOpacity);
        m_beatShown = clock ? new MoreUI::AnimatedValue(0, this, *clock) : new MoreUI::AnimatedValue(0, this);
        connect(m_beatShown, &MoreUI::AnimatedValue::changed, this, &MurmelSlider::updateBeatButton);
        // A click only flips the flag; followPopover() opens or closes the window in answer.
        connect(m_beatButton, &QAbstractButton::clicked, this,
            [this] { m_showBeatPopover = !m_showBeatPopover.get(); });
        m_tokens.push_back(m_showBeatPopover.sink([this](bool presented) { followPopover(presented); }));
        // The binaural title depends on the beat, so both the painted text and the accessible name
        // are renewed.
        m_tokens.push_back(m_beatHz.sink([this](int) {
            m_title->update();
            nameControls();
        }));
        updateBeatButton();
    }

    // Colours are read while painting, and update() only schedules a paint, so the palette is read
    // after this signal has been handled.
    connect(&ThemeManager::shared(), &Vodoziriru::ObservableObject::objectWillChange, this, [this] {
        update();
        m_title->update();
        m_slider->update();
    });
    refresh();
}

MurmelSlider::~MurmelSlider()
{
    // The subscriptions and the popover's closed signal are cut while the members still exist. A
    // signal arriving later, as the base class deletes child widgets, would run a lambda on
    // destroyed members.
    m_tokens.clear();
    if (m_popover)
        m_popover->disconnect(this);
}

void MurmelSlider::setSliderStyle(std::shared_ptr<const MoreUI::CompactSliderStyle> style)
{
    m_slider->setSliderStyle(std::move(style));
}

// The constructor does not subscribe to m_model, so a change made there reaches the controls when
// this runs.
void MurmelSlider::refresh()
{
    const MurmelCnfg cnfg = m_model.get();
    // This can emit toggled and so call setOn(), which finds the model already in agreement and
    // writes nothing.
    m_title->setChecked(!cnfg.disabled);
    nameControls();
    m_slider->setValue(cnfg.volume);
    m_slider->setEnabled(!cnfg.disabled);
    m_sliderOpacity->setOpacity(cnfg.disabled ? 0.4 : 0.9);
    m_overlay->setVisible(cnfg.disabled);
    m_overlay->raise();
    // The title was made after this button and overlaps it from y = 5 down, so the button has to
    // be raised to lie on top.
    if (m_beatButton)
        m_beatButton->raise();
    m_title->update();
    update();
}

void MurmelSlider::nameControls()
{
    // The binaural tile shows the preset's name ("Focus"), which a screen
    // reader would take for the Focus tab: it reads what the tile plays.
    const Murmel murmel = m_model.get().murmel;
    const QString name = murmel == Murmel::binaural
        ? MoreUI::localized(QStringLiteral("murmel_binaural_a11y.%@"), title(murmel))
        : title(murmel);
    if (m_title->accessibleName() != name) {
        m_title->setAccessibleName(name);
        m_slider->setAccessibleName(MoreUI::localized(QStringLiteral("murmel_volume_a11y.%@"), name));
    }
    if (m_beatButton)
        MoreUI::setAccessibleNameIfNew(*m_beatButton, MoreUI::localized(QStringLiteral("murmel_beat_title")));
}

QWidget *MurmelSlider::switchOnOverlay() const
{
    // Asks about visibility relative to the tile, so the answer holds even while the tile itself
    // is not on screen.
    return m_overlay->isVisibleTo(this) ? m_overlay : nullptr;
}

MoreUI::PopoverWindow *MurmelSlider::beatPopover() const
{
    return m_popover;
}

QColor MurmelSlider::cardColor() const
{
    const QColor tile = ThemeManager::shared().palette().tile;
    if (!m_model.get().disabled)
        return sliderFaded(tile, 0.7);
    // Hover matters only while the sound is off; a tile that is on keeps 0.7 either way.
    return sliderFaded(tile, m_hovering ? 0.35 : 0.2);
}

void MurmelSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(card, cardColor());
}

void MurmelSlider::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    update();
    updateBeatButton();
}

void MurmelSlider::leaveEvent(QEvent *)
{
    m_hovering = false;
    update();
    updateBeatButton();
}

void MurmelSlider::changeEvent(QEvent *event)
{
    // Accessible names are stored strings and must be rebuilt, whereas the painted title is looked
    // up at each paint.
    if (event->type() == QEvent::LanguageChange)
        nameControls();
    QWidget::changeEvent(event);
}

bool MurmelSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_beatButton) {
        // Focused by keys, the button shows as it does under the pointer.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            updateBeatButton();
        // The event is only observed here; the button still handles it itself.
        return false;
    }
    if (watched != m_overlay)
        return false;
    // A click, not a drag: the press and the release close together.
    const bool isMouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonRelease;
    if (!isMouse)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_overlayPressed = mouse->button() == Qt::LeftButton;
        m_overlayPressAt = mouse->position().toPoint();
        return true;
    case QEvent::MouseMove:
        // The distance adds both axes, so 6 across and 4 down count as 10. Once cancelled, the
        // click does not come back when the pointer returns; it takes a new press.
        if (m_overlayPressed
            && (mouse->position().toPoint() - m_overlayPressAt).manhattanLength()
                >= QApplication::startDragDistance())
            m_overlayPressed = false;
        return true;
    case QEvent::MouseButtonRelease:
        // Any release ends the press, but only that of the left button switches the sound on.
        if (std::exchange(m_overlayPressed, false) && mouse->button() == Qt::LeftButton)
            switchOn();
        return true;
    default:
        break;
    }
    return false;
}

void MurmelSlider::setOn(bool on)
{
    MurmelCnfg cnfg = m_model.get();
    // The two flags are opposites, so unequal means already in the wanted state: on is true and
    // disabled is false. Returning here keeps refresh() from causing another write to the model.
    if (cnfg.disabled != on)
        return;
    cnfg.disabled = !on;
    m_model.set(cnfg);
}

// Changes only the model; the title, slider and overlay follow at the next refresh().
void MurmelSlider::switchOn()
{
    MurmelCnfg cnfg = m_model.get();
    cnfg.disabled = false;
    m_model.set(cnfg);
}

double MurmelSlider::beatButtonOpacity() const
{
    // Full strength is 0.6, so an animated value of 0.5 gives 0.3.
    return m_beatShown ? 0.6 * m_beatShown->value() : 0;
}

// The button is faded rather than hidden, so the Tab key can still reach it, and the focus then
// brings it into view.
void MurmelSlider::updateBeatButton()
{
    if (!m_beatButton)
        return;
    const bool shown = m_hovering || m_showBeatPopover() || m_beatButton->hasFocus();
    // The fade's own changed signal calls this method, so the animation is started only for a new
    // target; otherwise each step would restart it.
    if (m_beatShown->target() != (shown ? 1 : 0))
        m_beatShown->animateTo(shown ? 1 : 0, MoreUI::Animation::easeOut(beatFade));
    m_beatOpacity->setOpacity(beatButtonOpacity());
    // Out of view, the button lets the mouse through to the title beneath. This follows the
    // target, not the fade, so it takes clicks as soon as the fade-in begins.
    m_beatButton->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void MurmelSlider::followPopover(bool presented)
{
    // The window is already as asked, for instance when its own closing has reset the flag.
    if (presented == bool(m_popover)) {
        updateBeatButton();
        return;
    }
    if (!presented) {
        // m_popover is not cleared here but in the closed handler below.
        m_popover->close();
        updateBeatButton();
        return;
    }
    m_popover
        = new MoreUI::PopoverWindow(new BinauralBeatPicker(ThemeManager::shared(), m_beatHz), m_beatButton);
    // Runs for either way of closing. m_popover is cleared before the flag, so the followPopover()
    // call this causes finds both false; in the other order it would call close() again.
    connect(m_popover, &MoreUI::PopoverWindow::closed, this, [this] {
        m_popover = nullptr;
        if (m_showBeatPopover())
            m_showBeatPopover = false;
    });
    // The arrow on the button's top edge: the popover's own bottom edge.
    m_popover->popUp(Qt::BottomEdge);
    updateBeatButton();
}

} // namespace Tavelune
