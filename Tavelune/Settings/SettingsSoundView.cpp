/*
 * Lays out two groups of sound settings and keeps them in step with the stored settings record. A
 * control writes its field through ConfigFile::setField(), and the record's change notice leads to
 * refresh(), which reads the record again and sets every control from it. The controls therefore
 * hold no state that outlives a notice. refresh() also runs once at the end of the constructor,
 * and it relies on all the controls and the break row's opacity effect existing by then.
 */
#include "Tavelune/Settings/SettingsSoundView.h"

#include "Tavelune/Settings/MinimalistDropdownWithDivider.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Settings/SoundChoiceTitles.h"
#include "Tavelune/Timer/AudioPlayer.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace Tavelune {

namespace {

using MoreUI::localized;

// The play symbol that previews the end sound, brighter under the pointer.
class SoundPreviewButton final : public QAbstractButton
{
public:
    explicit SoundPreviewButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(28, 28);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor colour = palette().color(QPalette::WindowText);
        // Both enterEvent() and leaveEvent() ask for a repaint, since the colour is decided here
        // from the pointer's position.
        if (!underMouse())
            colour.setAlphaF(0.55f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres the 15-point symbol in the 28-point button: (28 - 15) / 2 = 6.5 on each side.
        const QRectF icon(QPointF(6.5, 6.5), QSizeF(15, 15));
        MoreUI::SymbolIcons::paint(painter, icon, QStringLiteral("play.circle.fill"), colour);
    }
    void enterEvent(QEnterEvent *event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

QLabel *speakerSymbol(const char *symbol, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The colour is drawn into the pixmap once, here, whereas the preview button reads the palette
    // at each paint.
    QColor colour = parent->palette().color(QPalette::WindowText);
    colour.setAlphaF(0.55f);
    label->setPixmap(MoreUI::SymbolIcons::icon(QString::fromLatin1(symbol), colour).pixmap(10, 10));
    MoreUI::hideFromAccessibility(*label); // the slider between them says what they mark
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The switch holds a pointer to the member, not a value: each read takes the field from the record
// stored at that moment, and each write names the same field. The title is passed as the
// accessible name, because the switch shows no text itself.
SettingsSwitch *soundSwitch(const QString &title, bool ConfigFile::*field)
{
    return new SettingsSwitch(
        title, [field] { return ConfigFile::stored().*field; },
        [field](bool on) { ConfigFile::setField(field, on); });
}

// A null `helpKey` becomes an empty optional, so the row is made without a help text.
SettingsBlockWithToggle *soundRow(const QString &title, const char *helpKey, QWidget *control)
{
    return new SettingsBlockWithToggle(title, QString(), Qt::AlignVCenter,
        helpKey ? std::optional(QString::fromLatin1(helpKey)) : std::nullopt, control);
}

} // namespace

SettingsSoundView::SettingsSoundView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(0);

    const QString endTitle = localized(QStringLiteral("prefs_notifications_complete_title"));
    // The dropdown deals in plain ints, so the sounds are cast to int here and back to
    // TimeEndSound when one is written or its title is looked up.
    std::vector<int> offered;
    for (TimeEndSound sound : offeredTimeEndSounds)
        offered.push_back(int(sound));
    m_endSound = new MinimalistDropdownWithDivider(
        { [] { return int(ConfigFile::stored().soundEnd); },
            [](int sound) { ConfigFile::setField(&ConfigFile::soundEnd, TimeEndSound(sound)); } },
        offered, { int(TimeEndSound::noSound) }, [](int sound) { return title(TimeEndSound(sound)); },
        endTitle, std::nullopt);
    m_endSound->setMinimumWidth(175);
    // Made without a parent: once `choice` is added to `endLines`, the layout hands the button to
    // `endControl`, which then owns it.
    m_preview = new SoundPreviewButton(nullptr);
    m_preview->setAccessibleName(localized(QStringLiteral("prefs_sound_preview")));
    connect(m_preview, &QAbstractButton::clicked, this, [] { AudioPlayer::shared().playEndSound(); });

    auto *endControl = new QWidget;
    auto *endLines = new QVBoxLayout(endControl);
    endLines->setContentsMargins(0, 0, 0, 0);
    endLines->setSpacing(8);
    auto *choice = new QHBoxLayout;
    choice->setSpacing(0);
    choice->addWidget(m_endSound, 0, Qt::AlignVCenter);
    choice->addWidget(m_preview, 0, Qt::AlignVCenter);
    endLines->addLayout(choice);
    auto *volumeLine = new QHBoxLayout;
    // The stretch takes the spare width and pushes the volume controls to the trailing edge, below
    // the preview button.
    volumeLine->addStretch(1);
    volumeLine->addWidget(speakerSymbol("speaker.fill", endControl));
    m_volume = new QSlider(Qt::Horizontal, endControl);
    m_volume->setRange(volumeMin, volumeMax);
    m_volume->setFixedWidth(91);
    m_volume->setAccessibleName(localized(QStringLiteral("prefs_sound_end_volume")));
    volumeLine->addWidget(m_volume);
    QLabel *loud = speakerSymbol("speaker.3.fill", endControl);
    // As wide as the preview button above, with the symbol centred, so the two stand in one
    // column.
    loud->setFixedWidth(28);
    loud->setAlignment(Qt::AlignCenter);
    volumeLine->addWidget(loud);
    endLines->addLayout(volumeLine);
    // Connected only after setRange(), which lifts the slider's initial 0 to 10: with the
    // connection already made, that step would be stored as a volume of 0.1. A slider at 55 stores
    // 0.55.
    connect(m_volume, &QSlider::valueChanged, this,
        [](int value) { ConfigFile::setField(&ConfigFile::soundEndVolume, float(value) / 100.0f); });

    auto *effects = new SettingsGroupBox(localized(QStringLiteral("prefs_sound_effects")), this);
    effects->addRow(soundRow(endTitle, nullptr, endControl));
    effects->addRow(new SettingsDivider);
    const QString pressTitle = localized(QStringLiteral("prefs_ui_sounds_btnPress_title"));
    m_buttonPress = soundSwitch(pressTitle, &ConfigFile::soundOnBtnPress);
    effects->addRow(soundRow(pressTitle, "prefs_ui_sounds_btnPress_help", m_buttonPress));
    layout->addWidget(effects);
    layout->addWidget(new MoreUI::Space(30.0, MoreUI::SpaceDirection::both, this));

    auto *background = new SettingsGroupBox(localized(QStringLiteral("prefs_background_audio")), this);
    const QString followTitle = localized(QStringLiteral("prefs_ui_sounds_follow_timer_title"));
    m_followTimer = soundSwitch(followTitle, &ConfigFile::audioFollowsTimer);
    background->addRow(soundRow(followTitle, "prefs_ui_sounds_follow_timer_help", m_followTimer));
    background->addRow(new SettingsDivider);
    const QString breakTitle = localized(QStringLiteral("prefs_ui_sounds_nobreak_noize_title"));
    m_break = soundSwitch(breakTitle, &ConfigFile::murmlDisabledOnBreak);
    m_breakRow = soundRow(breakTitle, "prefs_ui_sounds_nobreak_noize_help", m_break);
    // The row takes ownership of the effect. refresh() and breakRowOpacity() cast the row's effect
    // without a check, so it has to stay a QGraphicsOpacityEffect for as long as the view lives.
    m_breakRow->setGraphicsEffect(new QGraphicsOpacityEffect(m_breakRow));
    background->addRow(m_breakRow);
    layout->addWidget(background);

    connect(ConfigFile::document().get(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &SettingsSoundView::refresh);
    // Gives the slider its stored volume and the break row its first enabled state and opacity,
    // without waiting for a change notice.
    refresh();
}

double SettingsSoundView::breakRowOpacity() const
{
    return static_cast<QGraphicsOpacityEffect *>(m_breakRow->graphicsEffect())->opacity();
}

void SettingsSoundView::refresh()
{
    // One copy serves the whole call, so the volume and the break row's state come from the same
    // record.
    const ConfigFile config = ConfigFile::stored();
    m_endSound->refresh();
    {
        // Blocked so that showing a value does not write it back: a stored 0.05 shows as 10, the
        // slider's minimum, and would otherwise be saved as 0.1. Rounding keeps a product just
        // under a whole number from losing a step.
        const QSignalBlocker blocker(m_volume);
        m_volume->setValue(int(std::lround(config.soundEndVolume * 100)));
    }
    m_buttonPress->refresh();
    m_followTimer->refresh();
    m_break->refresh();
    // The opacity only dims the row, so the switch has to be disabled as well. Its stored value is
    // left alone and shows again when the timer is followed.
    m_break->setEnabled(config.audioFollowsTimer);
    static_cast<QGraphicsOpacityEffect *>(m_breakRow->graphicsEffect())
        ->setOpacity(config.audioFollowsTimer ? 1.0 : 0.4);
}

} // namespace Tavelune
