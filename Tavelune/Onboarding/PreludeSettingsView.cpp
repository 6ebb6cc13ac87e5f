/*
 * Builds the onboarding's settings page and ties its controls to the places where their values
 * live. The menu bar and analytics switches write to the config at once and follow it through
 * subscriptions. The login switch is only passed on through launchAtLoginIntentChanged, and the
 * shortcut is left to the recorder. Controls are made with their start values, put into rows and
 * only then connected, so that setting up the page writes none of those values back.
 */
#include "Tavelune/Onboarding/PreludeSettingsView.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"
#include "Tavelune/Onboarding/PreludeSettingRow.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Shell/ShortcutRecorder.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyledButton.h"

#include "Platform/DispatchQueue.h"
#include "Platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

using MoreUI::localized;

// The card round the rows, with hairlines between them that start where the texts do.
class SettingsCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor elevation = ThemeManager::shared().palette().elevation;
        const auto faded = [&elevation](double opacity) { return fadedColor(elevation, opacity); };
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(faded(0.05));
        painter.setPen(QPen(faded(0.09), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // Direct children only, or the labels and controls inside the rows would get lines too.
        // They come in the order in which they joined the card, which must stay the order from top
        // to bottom. Counting from 1 leaves out the line above the first row; a row at y = 60 gets
        // one from 59.5 to 60.5. The 52 is the row's margin, badge and gap, 16 + 24 + 12, and has
        // to change with them.
        const QList<QWidget *> rows = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 1; i < rows.size(); ++i)
            painter.fillRect(QRectF(52, rows[i]->y() - 0.5, width() - 52, 1), faded(0.08));
    }
};

QAbstractButton *settingSwitch(const QString &title, const QString &subtitle, bool on)
{
    auto *toggle = new MoreUI::StyledButton(SettingsSwitch::look());
    // Has to come before setChecked(), which a button that is not checkable ignores.
    toggle->setCheckable(true);
    toggle->setChecked(on);
    toggle->setAccessibleName(title);
    toggle->setAccessibleDescription(subtitle);
    toggle->setFocusPolicy(Qt::StrongFocus);
    return toggle;
}

// Joins the help button and the recorder into one widget, since a row takes a single trailing
// control. The layout makes the recorder a child of that widget, and the row later adopts the
// whole.
QWidget *shortcutControl(ShortcutRecorder *recorder)
{
    auto *control = new QWidget;
    auto *layout = new QHBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *help = new SettingsHelpButton(QStringLiteral("prelude_settings_shortcut_help_title"),
        localized(QStringLiteral("prelude_settings_shortcut_title")),
        QStringLiteral("prelude_settings_shortcut_help_text"), {}, std::nullopt, control);
    layout->addWidget(help);
    recorder->setAccessibleName(localized(QStringLiteral("prelude_settings_a11y_shortcut_label")));
    recorder->setAccessibleDescription(localized(QStringLiteral("prelude_settings_a11y_shortcut_hint")));
    layout->addWidget(recorder);
    return control;
}

} // namespace

// The braces fill Texts in the order of its fields: 17 is the subtitle's size, 44 the top padding
// and 28 the gap between header and card. A field added in between would shift them.
// launchAtLoginIntent only sets the login switch's first state.
PreludeSettingsView::PreludeSettingsView(
    bool launchAtLoginIntent, GlobalShortcuts &shortcuts, QWidget *parent)
    : PreludeScreenChrome({ localized(QStringLiteral("prelude_settings_main_title")),
                              localized(QStringLiteral("prelude_settings_main_title_colored")),
                              localized(QStringLiteral("prelude_settings_main_subtitle")), 17, 44, 28 },
        parent)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // The switches take their start values from this one copy; later changes reach them through
    // the subscriptions at the end.
    const ConfigFile config = ConfigFile::stored();
    const auto look
        = [](const char *icon, const QColor &tint, const char *title, const char *subtitle, int width) {
              // Callers pass localization keys, and the translation happens here because Look
              // expects finished texts.
              return PreludeSettingRow::Look { QString::fromLatin1(icon), tint,
                  localized(QString::fromLatin1(title)), localized(QString::fromLatin1(subtitle)), width };
          };
    const PreludeSettingRow::Look loginLook = look(
        "power", palette.focus, "prelude_settings_login_title", "prelude_settings_login_subtitle", 460);
    const PreludeSettingRow::Look menubarLook = look("menubar.rectangle", palette.today,
        "prefs_appearance_menubarclock_title", "prelude_settings_menubar_subtitle", 460);
    // The label is 110 points narrower than the others, which leaves room for the help button
    // beside the recorder.
    const PreludeSettingRow::Look shortcutLook = look("keyboard", palette.selectionAccent,
        "prelude_settings_shortcut_title", "prelude_settings_shortcut_subtitle", 350);
    const PreludeSettingRow::Look analyticsLook = look("chart.bar.xaxis", palette.breakTime,
        "prelude_settings_analytics_title", "prelude_settings_analytics_subtitle", 460);

    // The controls have no parent yet; each gets one when its row is built. They are kept as
    // members because the connections below need them.
    m_login = settingSwitch(loginLook.title, loginLook.subtitle, launchAtLoginIntent);
    m_menubar = settingSwitch(menubarLook.title, menubarLook.subtitle, config.proDynamicIconMenubar);
    m_analytics = settingSwitch(analyticsLook.title, analyticsLook.subtitle, config.analyticsEnabled);
    m_recorder = new ShortcutRecorder(shortcuts, QString::fromLatin1(GlobalShortcuts::toggleMainWindow));

    auto *card = new SettingsCard(this);
    // The same limit as the header's width, so card and header line up.
    card->setMaximumWidth(611);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new PreludeSettingRow(loginLook, m_login, card));
    rows->addWidget(new PreludeSettingRow(menubarLook, m_menubar, card));
    rows->addWidget(new PreludeSettingRow(shortcutLook, shortcutControl(m_recorder), card));
    rows->addWidget(new PreludeSettingRow(analyticsLook, m_analytics, card));

    // setContent() stretches its widget over all the height left. This body takes that height, and
    // its own stretch keeps the card at its natural height at the top.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(card, 0, Qt::AlignHCenter | Qt::AlignTop);
    bodyLayout->addStretch(1);
    setContent(body);

    connect(m_login, &QAbstractButton::toggled, this, &PreludeSettingsView::launchAtLoginIntentChanged);
    // A click writes the field, and the change comes back through the subscription below.
    // setChecked() with the state the switch already has emits nothing, so the round ends there.
    connect(m_menubar, &QAbstractButton::toggled, this,
        [](bool on) { ConfigFile::setField(&ConfigFile::proDynamicIconMenubar, on); });
    connect(m_analytics, &QAbstractButton::toggled, this,
        [](bool on) { ConfigFile::setField(&ConfigFile::analyticsEnabled, on); });
    // Runs at the start and at the end of a recording; at the end the hint first set in
    // shortcutControl() returns. The description is changed before the owner is told.
    connect(m_recorder, &ShortcutRecorder::recordingChanged, this, [this](bool recording) {
        // Qt has no spoken announcements: the recorder's description says that it records.
        m_recorder->setAccessibleDescription(
            localized(recording ? QStringLiteral("prelude_settings_a11y_shortcut_recording")
                                : QStringLiteral("prelude_settings_a11y_shortcut_hint")));
        Q_EMIT hotkeyEditingChanged(recording);
    });

    // The switches follow changes made elsewhere while the page is open.
    const auto signal = ConfigFile::document()->contentSignal();
    // Widgets may be touched only on the GUI thread, hence the main queue for the updates.
    const auto main = Platform::DispatchQueue::main();
    // Each subscription picks one field out of the whole config and moves only its own switch. The
    // handlers get the page as an argument instead of capturing it.
    m_subscriptions = {
        signal->map([](const ConfigFile &c) { return c.proDynamicIconMenubar; })
            ->distinct()
            ->onUpdate(
                this, main, [](PreludeSettingsView &self, bool on) { self.m_menubar->setChecked(on); }),
        signal->map([](const ConfigFile &c) { return c.analyticsEnabled; })
            ->distinct()
            ->onUpdate(
                this, main, [](PreludeSettingsView &self, bool on) { self.m_analytics->setChecked(on); }),
    };
    // The analytics notice is on screen with the page.
    Platform::UserDefaults::standard().setBool(disclosureSeenKey(), true);
}

} // namespace Tavelune
