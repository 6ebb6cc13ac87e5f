/*
 * Opens the real fallback dialog and checks the clipboard and the accessible notifications after
 * each of its two copy buttons. showNoMailFallback returns only when the dialog closes, so a timer
 * started before the call presses the buttons from inside it. Buttons are found by their label, in
 * the English forced for the whole run.
 */
#include "Tavelune/WhatsNew/SupportMailDialogs.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Tavelune;

class tst_SupportMailDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MoreUI::setForceCurrentLocale(QStringLiteral("en")); }
    void copiesAreTold();
};

// The fallback's Copy address and Copy message say "Copied": the first in
// the dialog, the second, which closes it, in the window it goes back to.
void tst_SupportMailDialogs::copiesAreTold()
{
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TestSupport::AccessibleEvents told;
    const QString copied = MoreUI::localized(QStringLiteral("support_fallback_copied"));
    const auto toldCopied = [&] {
        qsizetype count = 0;
        for (const TestSupport::AccessibleEvents::Event &e : told.events())
            count += e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification && e.name == copied;
        return count;
    };
    // Does nothing when no button has the label; the clipboard and notification checks then fail
    // instead.
    const auto press = [](QWidget *dialog, const char *key) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == MoreUI::localized(QString::fromLatin1(key)))
                button->click();
    };
    // Stays -1 if the timer's work stops early, which tells that apart from a count of 0.
    qsizetype inDialog = -1;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        press(dialog, "support_fallback_copy_address");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("help@example.org"));
        // Counted before the second press, which closes the dialog.
        inDialog = toldCopied();
        press(dialog, "support_fallback_copy");
    });
    SupportMailDialogs::showNoMailFallback(QUrl(QStringLiteral("mailto:help@example.org?subject=Hi&body=Text")),
        QStringLiteral("support_fallback_title_noapp"));
    QCOMPARE(inDialog, 1);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("To: help@example.org")));
    // The total since the start: one from the dialog and one after it closed.
    QCOMPARE(toldCopied(), 2);
}

QTEST_MAIN(tst_SupportMailDialogs)
#include "tst_SupportMailDialogs.moc"
