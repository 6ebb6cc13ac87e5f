#pragma once

#include "Tavelune/Settings/SettingTab.h"

#include <QToolButton>
#include <QWidget>

#include <array>

class QAction;

namespace Tavelune {

// One page tab of the settings window's toolbar: its icon over its label,
// sunken while its page is shown, ringed while it has the focus.
class SettingsTabButton final : public QToolButton
{
    Q_OBJECT
public:
    explicit SettingsTabButton(QAction *item, QWidget *parent = nullptr);

signals:
    // An arrow key, Home or End asks for the tab `by` places on (±1), or the
    // first (-5) or the last (+5).
    void stepRequested(int by);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override; // with the focus ring
};

// The five tabs of the settings window, read by assistive tools as a page tab
// list whose selected tab is the page shown. The shown tab is the list's one
// Tab stop; the arrows, Home and End choose another tab and take the focus to
// it, Space chooses the focused one. The list only reports a choice: the
// window shows the page and then marks its tab with showSelected().
class SettingsTabList final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsTabList(QWidget *parent = nullptr);

    QAction &item(SettingTab tab) const { return *m_items[size_t(tab)]; }
    SettingsTabButton &button(SettingTab tab) const { return *m_buttons[size_t(tab)]; }
    void showSelected(SettingTab tab);

signals:
    void chosen(SettingTab tab);

private:
    void step(SettingTab from, int by);

    std::array<QAction *, 5> m_items {};
    std::array<SettingsTabButton *, 5> m_buttons {};
    std::optional<SettingTab> m_shown;
};

} // namespace Tavelune
