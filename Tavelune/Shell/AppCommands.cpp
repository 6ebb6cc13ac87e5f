#include "Tavelune/Shell/AppCommands.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

namespace Tavelune {

AppCommands &AppCommands::shared()
{
    static AppCommands *instance = new AppCommands(MainViewModel::shared(), MenuKeyGate::shared(),
        AudioMute::shared(), MurmelSliderPanelViewModel::shared(), MainWindowModeController::shared());
    return *instance;
}

AppCommands::AppCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute,
    MurmelSliderPanelViewModel &tiles, MainWindowModeController &windowMode, QObject *parent)
    : QObject(parent)
    , m_timer(model, gate)
    , m_audio(model, gate, mute, tiles)
    , m_view(model, windowMode, gate)
{ }

void AppCommands::addMenusTo(QMenu &menu)
{
    m_timer.addTo(menu);
    m_audio.addTo(menu);
    m_view.addTo(menu);
}

void AppCommands::installShortcuts(QWidget &window) const
{
    m_timer.installShortcuts(window);
    m_audio.installShortcuts(window);
    m_view.installShortcuts(window);
    m_edit.installShortcuts(window);
}

} // namespace Tavelune
