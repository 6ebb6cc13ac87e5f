/*
 * Keeps the application in the dark scheme and publishes the palette, scheme and theme that the
 * widgets draw with. start() runs once: it sets the Qt palette and the scheme, then watches for
 * application palette changes and for edits of the config file. A palette change leads to
 * refreshPalette() on the main queue, a config edit to resolvedTheme() and, if the value differs,
 * to theme.
 */
#include "Tavelune/MainWindow/ThemeManager.h"

#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Painting/ColorScheme.h"
#include "Platform/DispatchQueue.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

namespace Tavelune {

ThemeManager &ThemeManager::shared()
{
    // Allocated once and never deleted, so references to it stay valid until the process ends.
    static ThemeManager *instance = new ThemeManager;
    return *instance;
}

// The stored choice has no effect: whatever the config holds resolves to dark.
AppTheme ThemeManager::resolvedTheme(AppTheme stored)
{
    Q_UNUSED(stored)
    return AppTheme::dark;
}

void ThemeManager::start()
{
    if (m_isStarted)
        return;
    // Set before the work below, so another call to start() cannot install the filter or subscribe
    // twice.
    m_isStarted = true;

    applyApplicationPalette();
    // Every window draws in the dark scheme, whatever the desktop prefers.
    MoreUI::ColorSchemeMonitor::shared().setApplicationScheme(MoreUI::ColorScheme::dark);
    palette = FocusPalette::dark();
    scheme = ColorScheme::dark;

    if (qApp) {
        qApp->installEventFilter(this);
        m_appearanceObservation = true;
    }

    m_themeSignal = ConfigFile::document()
                        ->contentSignal()
                        ->map([](const ConfigFile &config) { return resolvedTheme(config.appTheme); })
                        ->distinct()
                        ->onUpdate(this, Platform::DispatchQueue::main(), [](ThemeManager &self, AppTheme value) {
                            if (self.theme() != value)
                                self.theme = value;
                        });
}

void ThemeManager::refreshPalette(const QString &reason)
{
    const FocusPalette &resolved = FocusPalette::dark();
    const bool byUser = reason == QLatin1String("user");
    // The reason "user" assigns both values even when they are equal; any other reason, such as
    // "system", assigns only what differs.
    if (byUser || palette() != resolved)
        palette = resolved;
    if (byUser || scheme() != ColorScheme::dark)
        scheme = ColorScheme::dark;
}

bool ThemeManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const QPointer<ThemeManager> weak(this);
        // The refresh runs from the queue, not inside the event's delivery; the weak pointer
        // covers a manager that is gone by then.
        Platform::DispatchQueue::main()->async([weak] {
            if (weak)
                weak->refreshPalette(QStringLiteral("system"));
        });
    }
    // The event is only observed and goes on to its receiver.
    return false;
}

void ThemeManager::applyApplicationPalette()
{
    // Without a GUI application there is no palette to set.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const FocusPalette &p = FocusPalette::dark();
    QPalette qp;
    qp.setColor(QPalette::Window, p.background);
    qp.setColor(QPalette::Base, p.surfaceRaised);
    qp.setColor(QPalette::AlternateBase, p.background);
    qp.setColor(QPalette::Button, p.surfaceRaised);
    qp.setColor(QPalette::WindowText, p.textPrimary);
    qp.setColor(QPalette::Text, p.textPrimary);
    qp.setColor(QPalette::ButtonText, p.textPrimary);
    qp.setColor(QPalette::PlaceholderText, p.textSecondary);
    qp.setColor(QPalette::Highlight, p.selectionAccent);
    qp.setColor(QPalette::HighlightedText, p.onAccent);
    qp.setColor(QPalette::ToolTipBase, p.surfaceRaised);
    qp.setColor(QPalette::ToolTipText, p.textPrimary);
    // Disabled texts (a menu item that cannot be chosen now) read dimmer than enabled ones.
    QColor disabledText = p.textPrimary;
    disabledText.setAlphaF(0.4f);
    // The calls above without a group set a role for all groups, so the disabled colours have to
    // come after them or they would be overwritten.
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        qp.setColor(QPalette::Disabled, role, disabledText);
    QGuiApplication::setPalette(qp);
}

} // namespace Tavelune
