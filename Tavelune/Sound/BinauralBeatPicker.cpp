/*
 * Builds the beat picker and keeps it in step with the tile's beat, the theme and the language. A
 * click on a chip goes through choose(), which stores the frequency, retunes the synthesizer and
 * then sets the shared beat. The chips are never checked by the click itself: changes of beat,
 * theme and language all lead to refresh(), which rewrites colours, texts and checked states from
 * the current values.
 */
#include "Tavelune/Sound/BinauralBeatPicker.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BeatChip.h"
#include "Tavelune/Sound/BinauralPreset.h"
#include "Tavelune/Sound/FittedText.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Controls/ChoiceButton.h"
#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Localization/Localized.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

constexpr int contentWidth = 200;
constexpr int spacing = 8;

QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

BinauralBeatPicker::BinauralBeatPicker(
    ThemeManager &themeManager, Vodoziriru::Published<int> &beatHz, QWidget *parent)
    : QWidget(parent)
    , m_theme(themeManager)
    , m_beatHz(beatHz)
    , m_title(new QLabel(this))
    , m_headphones(new QLabel(this))
    , m_hint(new QLabel(this))
    , m_group(new QButtonGroup(this))
{
    // The picker is read as it is shown, not told name by name as it is made.
    const MoreUI::AccessibleQuiet quiet;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(spacing);
    // The picker stays at the size its layout asks for, so the fixed widths and heights of labels
    // and chips decide how large it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *header = new QVBoxLayout;
    header->setSpacing(2);
    m_title->setFont(PanelFonts::text(11, QFont::DemiBold));
    m_headphones->setFont(PanelFonts::text(11));
    m_headphones->setWordWrap(true);
    for (QLabel *label : { m_title, m_headphones }) {
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(contentWidth);
        header->addWidget(label);
    }
    layout->addLayout(header);

    auto *grid = new QGridLayout;
    grid->setSpacing(spacing);
    // One radio group: one Tab stop, the arrows choose.
    m_group->setExclusive(false);
    const auto &presets = BinauralPreset::all();
    // Fills two columns row by row: preset 2 goes to row 1, column 0. The chip array has four
    // places, so it must grow together with the preset list.
    for (size_t i = 0; i < presets.size(); ++i) {
        auto *chip = new BeatChip(presets[i], this);
        // The frequency is copied into the handler, as the loop variable is gone when the click
        // comes.
        connect(chip, &QAbstractButton::clicked, this, [this, hz = presets[i].hz] { choose(hz); });
        grid->addWidget(chip, int(i / 2), int(i % 2));
        m_group->addButton(chip);
        m_chips[i] = chip;
    }
    layout->addLayout(grid);

    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_hint->setFixedSize(contentWidth, 32);
    layout->addWidget(m_hint);

    // Connected only once the chips exist: refresh() dereferences every entry of the chip array,
    // and these are null until the loop above has run.
    connect(&m_theme, &Vodoziriru::ObservableObject::objectWillChange, this, &BinauralBeatPicker::refresh);
    m_tokens.push_back(m_beatHz.sink([this](int) { refresh(); }));
}

void BinauralBeatPicker::choose(int hz)
{
    // Any frequency is accepted, not just a preset's; the chips and the hint then show the nearest
    // preset.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, hz);
    MurmelSynth::shared().setBeatHz(hz);
    // The beat's sink refreshes the chips, the chosen one checked again after a
    // click on it.
    m_beatHz = hz;
}

QString BinauralBeatPicker::hintText() const
{
    // The hint names the preset's own frequency, not the beat: a beat of 12 lies nearest to 10, so
    // the text says 10.
    const BinauralPreset &selected = BinauralPreset::nearest(m_beatHz());
    return MoreUI::localized(selected.hintKey, qlonglong(selected.hz));
}

void BinauralBeatPicker::refresh()
{
    const FocusPalette &palette = m_theme.palette();
    // One palette copy serves the three labels in turn; each takes its own copy before the text
    // colour is changed for the next.
    QPalette colours = this->palette();
    colours.setColor(QPalette::WindowText, palette.textPrimary);
    m_title->setPalette(colours);
    colours.setColor(QPalette::WindowText, faded(palette.textPrimary, 0.6));
    m_headphones->setPalette(colours);
    colours.setColor(QPalette::WindowText, palette.textSecondary);
    m_hint->setPalette(colours);

    m_title->setText(MoreUI::localized(u"murmel_beat_title"_s));
    m_headphones->setText(MoreUI::localized(u"murmel_beat_headphones"_s));
    // Two lines at most: a longer hint shrinks, down to 0.9 of its size.
    const QString hint = hintText();
    // Starts from the full size at each refresh, so that shrinking never adds up and a shorter
    // hint gets its full size back.
    QFont hintFont = PanelFonts::text(12);
    const QFontMetricsF metrics(hintFont);
    // The height of 1000 is just room to wrap in; the result tells how tall the hint is at the
    // label's width.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, contentWidth, 1000), Qt::TextWordWrap, hint);
    // With a line spacing of 15 the limit is 31: two lines of 30 keep their size, three of 45
    // shrink. The extra 1 leaves room for fractions.
    if (needed.height() > 2 * metrics.lineSpacing() + 1)
        hintFont = scaledFont(hintFont, 0.9);
    m_hint->setFont(hintFont);
    m_hint->setText(hint);
    // Going through the nearest preset leaves exactly one chip checked for any beat, as the four
    // frequencies differ.
    const int chosen = BinauralPreset::nearest(m_beatHz()).hz;
    for (BeatChip *chip : m_chips) {
        chip->setChecked(chip->preset().hz == chosen);
        chip->refreshName();
        chip->update();
    }
    MoreUI::ChoiceButton::placeTabStop(*m_group);
}

void BinauralBeatPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened from its focused button in a window moved about by keys, the
    // popover is used by keys: the chip that takes the focus shows its ring.
    QWidget *popover = window();
    // When the picker is itself the window there is no opener to ask, and the attribute is left as
    // it is.
    QWidget *opener = popover != this ? popover->parentWidget() : nullptr;
    if (opener && opener->window()->focusWidget() == opener
        && opener->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        popover->setAttribute(Qt::WA_KeyboardFocusChange);
}

void BinauralBeatPicker::changeEvent(QEvent *event)
{
    // The labels hold finished translations, so they have to be set again in the new language.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace Tavelune
