#pragma once

#include "Tavelune/Projects/UndoManagerProvider.h"
#include "Tavelune/Settings/SettingTab.h"

#include <QWidget>

class QAction;
class QToolBar;
class QVBoxLayout;

namespace Tavelune {

class SettingsTabList;
class SingletonWindow;

// The one settings window: a toolbar of five tabs over the selected tab's
// view, 470 points wide and as high as that view needs, its top edge kept
// when a tab change refits it. Escape does not close it. Undo and Redo act on
// a focused editor's own text first, else on the statistics model's history,
// which the main window shares. Main thread.
class SettingsWindow final : public QWidget, public UndoManagerProvider
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 470;

    // Brings the window forward, switched to `tab` when one is given, or
    // builds it at `tab` (else the general tab), centred on the screen.
    static SettingsWindow &present(std::optional<SettingTab> tab = std::nullopt);
    // The open window, if any.
    static SettingsWindow *current();
    static SingletonWindow &singleton();

    SettingTab selectedTab() const { return m_tab; }
    void setSelectedTab(SettingTab tab);
    QWidget *tabView() const { return m_view; }
    QToolBar &toolbar() const { return *m_toolbar; }
    QAction &toolbarItem(SettingTab tab) const;
    SettingsTabList &tabList() const { return *m_tabs; }
    // The height the tab's view is given: what it needs at the window's width,
    // or 300 when it claims 50 points or less.
    static int contentHeight(const QWidget &view);

    UndoManager *undoManager() override;

Q_SIGNALS:
    void selectedTabChanged(SettingTab tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SettingsWindow(SettingTab tab);

    void showTab();
    void fitToContent();

    SettingTab m_tab;
    QToolBar *m_toolbar;
    SettingsTabList *m_tabs;
    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
};

} // namespace Tavelune
