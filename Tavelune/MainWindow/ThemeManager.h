#pragma once

#include "Tavelune/MainWindow/AppTheme.h"
#include "Tavelune/MainWindow/FocusPalette.h"

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"
#include "Vodoziriru/Flow/Signal.h"

#include <memory>

namespace Tavelune {

// Light or dark drawing of the views.
enum class ColorScheme { light, dark };

// The theme in force, its palette and colour scheme, read by every view. The
// theme is always dark: the settings' choice is stored but not followed, and a
// change of the desktop's own palette changes nothing. Made on first use and
// never released; main thread.
class ThemeManager final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static ThemeManager &shared();

    Vodoziriru::Published<AppTheme> theme { this, AppTheme::dark };
    Vodoziriru::Published<FocusPalette> palette { this, FocusPalette::dark() };
    Vodoziriru::Published<ColorScheme> scheme { this, ColorScheme::dark };

    bool isStarted() const { return m_isStarted; }

    // Gives the application the dark palette, publishes the palette and scheme
    // once and starts following the settings and the desktop palette. Once only.
    void start();

    // The palette and scheme for `theme` are published again when they changed,
    // or always when the user asked for the change.
    void refreshPalette(const QString &reason);

    // The theme a settings record resolves to.
    static AppTheme resolvedTheme(AppTheme stored);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeManager() = default;
    void applyApplicationPalette();

    bool m_appearanceObservation = false;
    std::shared_ptr<Vodoziriru::Flow::Signal<AppTheme>> m_themeSignal;
    bool m_isStarted = false;
};

} // namespace Tavelune
