#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusMessage;
class QWidget;

namespace MoreUI {

enum class ColorScheme { light, dark };

// The scheme the application draws in: the one set for the whole application
// with setApplicationScheme(), otherwise the desktop's light or dark
// preference, which is the desktop portal's "org.freedesktop.appearance"
// "color-scheme" setting when a portal answers with a preference, otherwise
// the lightness of the application palette's window colour. A change at run
// time, from any source, repaints every widget and is announced by
// schemeChanged().
class ColorSchemeMonitor final : public QObject
{
    Q_OBJECT
public:
    // The process-wide monitor on the session bus.
    static ColorSchemeMonitor &shared();

    explicit ColorSchemeMonitor(const QDBusConnection &bus, QObject *parent = nullptr);

    ColorScheme scheme() const;
    // Draws the whole application in `scheme` whatever the desktop prefers
    // (none: follow the desktop again).
    void setApplicationScheme(std::optional<ColorScheme> scheme);
    // What the portal said: 0 no preference, 1 dark, 2 light; none before it answered.
    std::optional<uint> portalPreference() const { return m_portal; }

signals:
    void schemeChanged(MoreUI::ColorScheme scheme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void portalSettingChanged(const QDBusMessage &message);

private:
    void setPortalPreference(std::optional<uint> preference);
    void announceIfChanged();

    QDBusConnection m_bus;
    std::optional<uint> m_portal;
    std::optional<ColorScheme> m_application;
    ColorScheme m_announced;
};

// The scheme a widget draws in: the nearest scheme forced on it or an
// ancestor with setColorScheme(), otherwise the application's.
ColorScheme colorScheme(const QWidget *widget);
// Forces a scheme on a widget and everything inside it (none: follow the
// parent again), and repaints them.
void setColorScheme(QWidget *subtree, std::optional<ColorScheme> scheme);

} // namespace MoreUI
