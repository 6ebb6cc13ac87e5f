#pragma once

#include <QWidget>

class QAbstractButton;
class QSlider;

namespace Tavelune {

class MinimalistDropdownWithDivider;
class SettingsBlockWithToggle;
class SettingsSwitch;

// The sound tab: the sound at the end of a countdown with its volume and a
// preview, the timer buttons' clicks, and whether background sound follows
// the timer and keeps quiet in breaks (usable only while it follows). Every
// control writes its one field of the settings record; the players read them
// when they play.
class SettingsSoundView final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSoundView(QWidget *parent = nullptr);

    MinimalistDropdownWithDivider &endSound() const { return *m_endSound; }
    QAbstractButton &previewButton() const { return *m_preview; }
    QSlider &volume() const { return *m_volume; }
    SettingsSwitch &buttonPressSwitch() const { return *m_buttonPress; }
    SettingsSwitch &followTimerSwitch() const { return *m_followTimer; }
    SettingsSwitch &breakSwitch() const { return *m_break; }
    SettingsBlockWithToggle &breakRow() const { return *m_breakRow; }
    double breakRowOpacity() const;

    // The slider's steps: hundredths from 0.1 to 1.0.
    static constexpr int volumeMin = 10;
    static constexpr int volumeMax = 100;

private:
    void refresh();

    MinimalistDropdownWithDivider *m_endSound;
    QAbstractButton *m_preview;
    QSlider *m_volume;
    SettingsSwitch *m_buttonPress;
    SettingsSwitch *m_followTimer;
    SettingsSwitch *m_break;
    SettingsBlockWithToggle *m_breakRow;
};

} // namespace Tavelune
