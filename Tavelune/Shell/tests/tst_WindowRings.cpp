#include "Tavelune/About/AboutView.h"
#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Settings/SettingsTabList.h"
#include "Tavelune/Settings/SettingsWindow.h"
#include "Tavelune/WhatsNew/SupportMailDialogs.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Locale.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Tavelune;

namespace {

QString describe(const QWidget &widget)
{
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(&widget));
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget.metaObject()->className()),
            read ? read->text(QAccessible::Name) : QString());
}

// Tab round `window` from its focused control: the stops that show no ring,
// neither the one drawn over them nor their own.
QStringList unringedStops(QWidget &window)
{
    const auto *controls
        = window.findChild<MoreUI::KeyboardControls *>(QString(), Qt::FindDirectChildrenOnly);
    if (!controls)
        return { QStringLiteral("the window draws no rings") };
    QStringList unringed;
    QWidget *first = nullptr;
    for (int stop = 0; stop < 60; ++stop) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the ring follows the Tab one turn later
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != &window) {
            unringed << QStringLiteral("the focus left the window");
            break;
        }
        if (focus == first)
            break;
        if (!first)
            first = focus;
        if (controls->ringedWidget() != focus && !MoreUI::showsItsOwnFocus(*focus))
            unringed << describe(*focus);
    }
    return unringed;
}

QWidget &activated(QWidget &window)
{
    window.show();
    window.activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(&window)); }();
    return window;
}

} // namespace

// Walked by Tab, every window of the program marks the control that has the
// focus with the ring the panel draws, or with its own for the controls that
// draw one themselves (text fields and lists show their focus their way).
class tst_WindowRings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyStopIsRinged_data();
    void everyStopIsRinged();
    void supportMailStopsAreRinged();
    void settingsOpenedByKeysRingsItsTab();
};

void tst_WindowRings::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    MoreUI::KeyboardControls::attachToEveryWindow();
}

void tst_WindowRings::cleanup()
{
    if (SettingsWindow *window = SettingsWindow::current())
        window->close();
    for (SingletonWindow *slot : { &WhatsNewWindow::slot(), &thirdPartyComponentsWindow() }) {
        if (QWidget *window = slot->window())
            window->close();
    }
    QTRY_VERIFY(!SettingsWindow::current());
}

void tst_WindowRings::everyStopIsRinged_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("About") << "about";
    QTest::newRow("What's New") << "whatsnew";
    QTest::newRow("Credits") << "credits";
    QTest::newRow("Settings, sound") << "sound";
}

void tst_WindowRings::everyStopIsRinged()
{
    QFETCH(QString, window);
    std::unique_ptr<AboutView> about;
    QWidget *shown = nullptr;
    if (window == u"about") {
        about = std::make_unique<AboutView>();
        shown = &activated(*about);
    } else if (window == u"whatsnew") {
        WhatsNewWindow::show(
            BuiltInWhatsNewService::builtInNotes(QStringLiteral("https://m.example/whatsnew/tavelune/"))
                .releases,
            QStringLiteral("1.5.1"));
        shown = WhatsNewWindow::slot().window();
    } else if (window == u"credits") {
        showThirdPartyComponentsWindow();
        shown = thirdPartyComponentsWindow().window();
    } else {
        shown = &SettingsWindow::present(SettingTab::sound);
    }
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowActive(shown));
    const QStringList unringed = unringedStops(*shown);
    QVERIFY2(unringed.isEmpty(), qPrintable(unringed.join(QStringLiteral(", "))));
}

// The window that offers the support message when no mail program takes it:
// a modal dialog, walked while it runs.
void tst_WindowRings::supportMailStopsAreRinged()
{
    QStringList unringed;
    bool walked = false;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && QTest::qWaitForWindowActive(dialog)) {
            unringed = unringedStops(*dialog);
            walked = true;
        }
        if (auto *running = qobject_cast<QDialog *>(dialog))
            running->reject();
    });
    SupportMailDialogs::showNoMailFallback(
        QUrl(QStringLiteral("mailto:support@example.org?subject=Hello&body=Text")),
        QStringLiteral("support_fallback_title_noapp"));
    QVERIFY(walked);
    QVERIFY2(unringed.isEmpty(), qPrintable(unringed.join(QStringLiteral(", "))));
}

// Opened by keys, settings ring their focused page tab at once; opened by a
// click, not before the first Tab.
void tst_WindowRings::settingsOpenedByKeysRingsItsTab()
{
    QWidget host;
    activated(host);
    for (const bool byKeys : { true, false }) {
        if (byKeys)
            QTest::keyClick(&host, Qt::Key_Comma, Qt::ControlModifier);
        else
            QTest::mouseClick(&host, Qt::LeftButton);
        SettingsWindow &settings = SettingsWindow::present(SettingTab::sound);
        QVERIFY(QTest::qWaitForWindowActive(&settings));
        QWidget *tab = &settings.tabList().button(SettingTab::sound);
        QTRY_COMPARE(QApplication::focusWidget(), tab);
        QCOMPARE(settings.testAttribute(Qt::WA_KeyboardFocusChange), byKeys);
        // The ring's edge, in the focus colour, across the tab's top.
        const QImage shot = tab->grab().toImage();
        const QColor edge = shot.pixelColor(shot.width() / 2, 1);
        QCOMPARE(edge.blue() > 150 && edge.red() < 120, byKeys);
        settings.close();
        QTRY_VERIFY(!SettingsWindow::current());
    }
}

QTEST_MAIN(tst_WindowRings)
#include "tst_WindowRings.moc"
