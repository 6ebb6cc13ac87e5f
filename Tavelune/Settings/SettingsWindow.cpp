/*
 * Keeps one settings window at a time and swaps the page below its toolbar. present() reuses the
 * open window or creates, sizes and centres a new one. Toolbar choices and tab keys meet in
 * setSelectedTab(), which calls showTab() to replace the page and then queues fitToContent().
 * Layout requests from the page, caught by the event filter, queue the same resize, so the fixed
 * window height follows the content.
 */
#include "Tavelune/Settings/SettingsWindow.h"

#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/Settings/SettingsTabList.h"
#include "Tavelune/Settings/SettingsTabs.h"
#include "Tavelune/Shell/CenterWindow.h"
#include "Tavelune/Shell/EditMenuCommands.h"
#include "Tavelune/Stats/Stats.h"

#include "MoreUI/Localization/Localized.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

// One stands on each side of the tabs: they share the spare width and so keep the tabs centred.
QWidget *expandingSpacer(QWidget *parent)
{
    auto *spacer = new QWidget(parent);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return spacer;
}

} // namespace

SingletonWindow &SettingsWindow::singleton()
{
    // The slot is never deleted, so it remains valid while other statics are destroyed at exit.
    static SingletonWindow *slot = new SingletonWindow(QStringLiteral("Settings"), false);
    return *slot;
}

SettingsWindow *SettingsWindow::current()
{
    return qobject_cast<SettingsWindow *>(singleton().window());
}

SettingsWindow &SettingsWindow::present(std::optional<SettingTab> tab)
{
    // Without a tab, an open window keeps its page, while a new one starts on the appearance page.
    if (SettingsWindow *open = current()) {
        if (tab)
            open->setSelectedTab(*tab);
        open->QWidget::show();
        singleton().raiseExisting();
        return *open;
    }
    auto *window = new SettingsWindow(tab.value_or(SettingTab::appearance));
    // The weak pointer makes the callback harmless once the window is gone. deleteLater() waits
    // for the event loop, so window code that is still running can finish.
    singleton().attach(window, [weak = QPointer<SettingsWindow>(window)] {
        if (weak)
            weak->deleteLater();
    });
    // Sized before it is centred: a later resize keeps the top-left corner and would leave the
    // window off centre.
    window->fitToContent();
    centerWindow(*window, 0, 0);
    window->QWidget::show();
    window->raise();
    window->activateWindow();
    return *window;
}

SettingsWindow::SettingsWindow(SettingTab tab)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_tab(tab)
    , m_toolbar(new QToolBar(this))
    , m_tabs(new SettingsTabList(m_toolbar))
    , m_layout(new QVBoxLayout(this))
{
    WindowKind::apply(WindowKind::preferences, *this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(22, 22));
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->addWidget(expandingSpacer(m_toolbar));
    m_toolbar->addWidget(m_tabs);
    m_toolbar->addWidget(expandingSpacer(m_toolbar));
    connect(m_tabs, &SettingsTabList::chosen, this, &SettingsWindow::setSelectedTab);
    m_layout->addWidget(m_toolbar);

    // The focused widget is looked up when the key is pressed, so the step goes to whatever has
    // the focus then.
    const auto step = [this](EditMenuCommands::Step step) {
        EditMenuCommands::perform(QApplication::focusWidget(), this, step);
    };
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
        [step] { step(EditMenuCommands::Step::undo); });
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, this,
        [step] { step(EditMenuCommands::Step::redo); });
    // The keys of every tabbed window for the next and the previous tab.
    const auto tabKeys = [this](std::initializer_list<QKeyCombination> keys, int by) {
        for (QKeyCombination key : keys)
            connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, by] {
                // Wraps at both ends: from the last tab, (4 + 1 + 5) % 5 = 0 leads to the first.
                const int count = int(allSettingTabs.size());
                setSelectedTab(allSettingTabs[size_t((int(m_tab) + by + count) % count)]);
            });
    };
    tabKeys({ Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown }, 1);
    // Shift+Tab can arrive as Backtab, so both forms are bound.
    tabKeys({ Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
                Qt::CTRL | Qt::Key_PageUp },
        -1);
    // Called directly because m_tab already holds the tab: setSelectedTab() would return at once
    // and leave the window without a page.
    showTab();
}

QAction &SettingsWindow::toolbarItem(SettingTab tab) const
{
    return m_tabs->item(tab);
}

UndoManager *SettingsWindow::undoManager()
{
    // The window has no undo history of its own and hands out the one of the shared Stats.
    return &Stats::shared().undoManager();
}

void SettingsWindow::setSelectedTab(SettingTab tab)
{
    // Choosing the shown tab again keeps its page, with its focus and state, and emits no signal.
    if (tab == m_tab)
        return;
    m_tab = tab;
    showTab();
    // The new view settles its layout first.
    QTimer::singleShot(0, this, &SettingsWindow::fitToContent);
    // Listeners run with the new page in place but before the queued resize.
    Q_EMIT selectedTabChanged(tab);
}

void SettingsWindow::showTab()
{
    setWindowTitle(MoreUI::localized(navigationTitleKey(m_tab)));
    m_tabs->showSelected(m_tab);
    bool focusInPage = false;
    if (m_view) {
        // Asked before the delete, which takes the focused widget away with the page. The page is
        // deleted on the spot, so showTab() must not be called from the page's own event handling.
        focusInPage = m_view->isAncestorOf(QApplication::focusWidget());
        m_layout->removeWidget(m_view);
        delete m_view;
    }
    m_view = makeSettingsTab(m_tab, this);
    m_view->setFixedWidth(contentWidth);
    m_view->installEventFilter(this);
    m_layout->addWidget(m_view, 1);
    // The focus went with the page it was on: the shown tab takes it.
    if (focusInPage)
        m_tabs->button(m_tab).setFocus(Qt::OtherFocusReason);
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Rows that come and go within a tab change its height as well.
    if (watched == m_view && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, &SettingsWindow::fitToContent);
    return QWidget::eventFilter(watched, event);
}

int SettingsWindow::contentHeight(const QWidget &view)
{
    const int height
        = view.hasHeightForWidth() ? view.heightForWidth(contentWidth) : view.sizeHint().height();
    // A height of 50 or less is replaced by 300, while 51 is used as it is.
    return height <= 50 ? 300 : height;
}

void SettingsWindow::fitToContent()
{
    if (!m_view)
        return;
    // Uses the toolbar's size hint, which is available before the window has been shown and laid
    // out.
    const int height = m_toolbar->sizeHint().height() + contentHeight(*m_view);
    // Resizing keeps the window's top-left corner where it is.
    setFixedSize(contentWidth, height);
}

} // namespace Tavelune
