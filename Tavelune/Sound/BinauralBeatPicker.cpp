#include "Tavelune/Sound/BinauralBeatPicker.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BinauralPreset.h"
#include "Tavelune/Sound/FittedText.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

constexpr int contentWidth = 200;
constexpr int chipHeight = 55;
constexpr int spacing = 8;

QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// One chip: its frequency with the unit over the preset's name, on the
// highlight colour when selected.
void paintChip(QPainter &p, const QRectF &rect, const BinauralPreset &preset, bool selected)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainterPath shape;
    shape.addRoundedRect(rect, 8, 8);
    p.fillPath(shape, selected ? palette.today : faded(palette.tile, 0.7));
    const QColor foreground = selected ? palette.onAccent : palette.textPrimary;

    const QFont digits = PanelFonts::text(18, QFont::DemiBold);
    const QFont unitFont = PanelFonts::text(11, QFont::Medium);
    const QFont titleFont = PanelFonts::text(11);
    const QFontMetricsF digitsMetrics(digits), unitMetrics(unitFont), titleMetrics(titleFont);
    const QString hz = QString::number(preset.hz);
    const QString unit = MoreUI::localized(u"murmel_hz_unit"_s);
    const qreal lineWidth = digitsMetrics.horizontalAdvance(hz) + 2 + unitMetrics.horizontalAdvance(unit);
    const qreal blockHeight = digitsMetrics.height() + 2 + titleMetrics.height();
    const qreal top = rect.center().y() - blockHeight / 2;
    const qreal baseline = top + digitsMetrics.ascent();
    qreal x = rect.center().x() - lineWidth / 2;
    p.setPen(foreground);
    p.setFont(digits);
    p.drawText(QPointF(x, baseline), hz);
    x += digitsMetrics.horizontalAdvance(hz) + 2;
    p.setFont(unitFont);
    p.setPen(faded(foreground, 0.8));
    p.drawText(QPointF(x, baseline), unit);
    p.setPen(foreground);
    const QRectF titleRect(
        rect.left() + 4, top + digitsMetrics.height() + 2, rect.width() - 8, titleMetrics.height());
    drawFittedLine(p, titleRect, MoreUI::localized(preset.titleKey), titleFont, 0.8);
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
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(spacing);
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
    const auto &presets = BinauralPreset::all();
    for (size_t i = 0; i < presets.size(); ++i) {
        const BinauralPreset preset = presets[i];
        auto *chip = new MoreUI::StyledButton(std::make_shared<MoreUI::BtnKavStylesSet::Tavelune>(1.0), this);
        chip->setLabelPainter(
            [this, preset](QPainter &p, const QRectF &r) {
                paintChip(p, r, preset, BinauralPreset::nearest(m_beatHz()).hz == preset.hz);
            },
            QSize((contentWidth - spacing) / 2, chipHeight));
        chip->setFixedSize((contentWidth - spacing) / 2, chipHeight);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QAbstractButton::clicked, this, [this, hz = preset.hz] { choose(hz); });
        grid->addWidget(chip, int(i / 2), int(i % 2));
        m_chips[i] = chip;
    }
    layout->addLayout(grid);

    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_hint->setFixedSize(contentWidth, 32);
    layout->addWidget(m_hint);

    connect(&m_theme, &Vodoziriru::ObservableObject::objectWillChange, this, &BinauralBeatPicker::refresh);
    m_tokens.push_back(m_beatHz.sink([this](int) { refresh(); }));
}

void BinauralBeatPicker::choose(int hz)
{
    ConfigFile::setField(&ConfigFile::binauralBeatHz, hz);
    MurmelSynth::shared().setBeatHz(hz);
    m_beatHz = hz;
}

QString BinauralBeatPicker::hintText() const
{
    const BinauralPreset &selected = BinauralPreset::nearest(m_beatHz());
    return MoreUI::localized(selected.hintKey, qlonglong(selected.hz));
}

void BinauralBeatPicker::refresh()
{
    const FocusPalette &palette = m_theme.palette();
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
    QFont hintFont = PanelFonts::text(12);
    const QFontMetricsF metrics(hintFont);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, contentWidth, 1000), Qt::TextWordWrap, hint);
    if (needed.height() > 2 * metrics.lineSpacing() + 1)
        hintFont = scaledFont(hintFont, 0.9);
    m_hint->setFont(hintFont);
    m_hint->setText(hint);
    for (QWidget *chip : m_chips)
        chip->update();
}

void BinauralBeatPicker::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace Tavelune
