#pragma once

#include <QWidget>

#include <array>

namespace Tavelune {

class SettingsSwitch;

// The behaviour tab: four switches about the main window (keep it on top,
// hide it when the timer starts, hide its bottom panel and its header's music
// controls while running) and four about the timer (stop at zero, keep the
// computer awake, switch focus and break, restore after a quit). Keep on top
// goes through the window-mode controller, which applies it at once; the
// others write their field of the settings record.
class SettingsBehaviourView final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsBehaviourView(QWidget *parent = nullptr);

    // In the order shown, keep on top first.
    SettingsSwitch &toggle(int index) const { return *m_switches[size_t(index)]; }
    static constexpr int switchCount = 8;

private:
    void refresh();

    std::array<SettingsSwitch *, switchCount> m_switches {};
};

} // namespace Tavelune
