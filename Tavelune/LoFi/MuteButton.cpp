#include "Tavelune/LoFi/MuteButton.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

MuteButton::MuteButton(QWidget *parent)
    : MiniControlButton(
        QStringLiteral("speaker.wave.2.fill"), 9, { 17, 20 }, [] { AudioMute::shared().toggle(); }, parent)
{
    setObjectName(QStringLiteral("muteToggle"));
    setLook(
        false, [] { return ThemeManager::shared().palette().today; },
        [] {
            QColor color = ThemeManager::shared().palette().textPrimary;
            color.setAlphaF(color.alphaF() * 0.85);
            return color;
        });
    setAccessibleName(MoreUI::localized(QStringLiteral("main_mute_toggle")));
    makeToggle();
    connect(&AudioMute::shared(), &AudioMute::objectWillChange, this, &MuteButton::refresh);
    refresh();
}

void MuteButton::refresh()
{
    const bool muted = AudioMute::shared().isMuted();
    setActive(muted);
    setSymbol(muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"));
}

} // namespace Tavelune
