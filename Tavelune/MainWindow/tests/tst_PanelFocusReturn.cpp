#include "Tavelune/MainWindow/PanelFocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

using namespace Tavelune;

// On a real X server: the X server gives the focus of a window that closes to
// no window, as a window manager that has nothing to focus does.
class tst_PanelFocusReturn : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aClosedWindowGivesTheKeysBackToThePanel();
    void aDialogGivesThemBackToTheWindowItStoodOver();
    void aWindowClosedFromItsPopupGivesThemBack();
    void aHiddenPanelIsNotBroughtBack();

private:
    static void showActive(QWidget &window);

    std::unique_ptr<QWidget> m_panel;
};

void tst_PanelFocusReturn::init()
{
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(200, 120);
    new PanelFocusReturn(*m_panel);
    showActive(*m_panel);
}

void tst_PanelFocusReturn::cleanup()
{
    m_panel.reset();
}

void tst_PanelFocusReturn::showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void tst_PanelFocusReturn::aClosedWindowGivesTheKeysBackToThePanel()
{
    for (const bool deleted : { false, true }) {
        auto *notes = new QWidget;
        notes->setAttribute(Qt::WA_DeleteOnClose, deleted);
        notes->resize(300, 200);
        showActive(*notes);
        QVERIFY(!m_panel->isActiveWindow());
        notes->close();
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->isActiveWindow(), 5000);
        if (!deleted)
            delete notes;
    }
}

void tst_PanelFocusReturn::aDialogGivesThemBackToTheWindowItStoodOver()
{
    QWidget settings;
    settings.resize(300, 200);
    showActive(settings);
    auto *dialog = new QDialog(&settings);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    showActive(*dialog);
    dialog->close();
    QTRY_VERIFY_WITH_TIMEOUT(settings.isActiveWindow(), 5000);
    QTest::qWait(600); // the focus stays there once it settled
    QVERIFY(settings.isActiveWindow());
    QVERIFY(!m_panel->isActiveWindow());

    settings.close(); // the last one of the others: the panel has the keys again
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->isActiveWindow(), 5000);
}

// What's New closed while the popover of a picture has the keys: the
// popover goes with it, and the panel has the keys again.
void tst_PanelFocusReturn::aWindowClosedFromItsPopupGivesThemBack()
{
    auto *notes = new QWidget;
    notes->setAttribute(Qt::WA_DeleteOnClose);
    notes->resize(300, 200);
    showActive(*notes);
    auto *popover = new QWidget(notes, Qt::Popup);
    popover->resize(120, 80);
    popover->show();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), popover->windowHandle(), 5000);
    notes->close();
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->isActiveWindow(), 5000);
}

void tst_PanelFocusReturn::aHiddenPanelIsNotBroughtBack()
{
    QWidget notes;
    notes.resize(300, 200);
    showActive(notes);
    m_panel->hide();
    notes.close();
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::focusWindow(), 5000);
    QTest::qWait(600);
    QVERIFY(!QApplication::activeWindow());
    QVERIFY(m_panel->isHidden());
}

QTEST_MAIN(tst_PanelFocusReturn)
#include "tst_PanelFocusReturn.moc"
