/*
 * Checks the About view without showing it: the version text, the names and tips of its buttons,
 * and the pressed look of TextButton. versionText() runs once for each row that versionText_data()
 * adds. The button checks read the build's own addresses through AppLinks, so their outcome
 * depends on how the program was configured.
 */
#include "Tavelune/About/AboutView.h"
#include "Tavelune/About/AppLinks.h"
#include "Tavelune/About/TextButton.h"

#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>

using namespace Tavelune;

class tst_AboutView : public QObject
{
    Q_OBJECT
private slots:
    void versionText_data();
    void versionText();
    void buttonsNameAndExplainThemselves();
    void textButtonDimsWhilePressed();
};

void tst_AboutView::versionText_data()
{
    QTest::addColumn<QVariantMap>("info");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << QVariantMap { { "CFBundleShortVersionString", "1.5.1" },
        { "CFBundleVersion", "42" } }
                          << "1.5.1 (42)";
    // A missing build number shows as a warning sign inside the brackets, not as empty brackets.
    QTest::newRow("no build") << QVariantMap { { "CFBundleShortVersionString", "1.5.1" } }
                              << QString::fromUtf8("1.5.1 (\u26a0\ufe0f)");
    // A build value of the wrong type, here a list, counts as missing.
    QTest::newRow("build not a text")
        << QVariantMap { { "CFBundleShortVersionString", "2.0" }, { "CFBundleVersion", QVariantList { 1 } } }
        << QString::fromUtf8("2.0 (\u26a0\ufe0f)");
}

void tst_AboutView::versionText()
{
    QFETCH(QVariantMap, info);
    QFETCH(QString, text);
    const Vodoziriru::Bundle bundle(info);
    QCOMPARE(AboutView::versionText(bundle), text);
    // Confirms that the constructor puts the same text into the label.
    QCOMPARE(AboutView(bundle).versionLabel().text(), text);
}

void tst_AboutView::buttonsNameAndExplainThemselves()
{
    AboutView about;
    const QString address = AppLinks::supportAddress();
    // The address belongs in the tip but not in the spoken name. The two checks can both pass only
    // with a support address set, since every string contains the empty one.
    QVERIFY(about.mailButton().toolTip().contains(address));
    QCOMPARE(about.mailButton().accessibleName(), MoreUI::localized(QStringLiteral("about_email_support")));
    QVERIFY(!about.mailButton().accessibleName().contains(address));
    const QString website = MoreUI::localized(QStringLiteral("about_open_website"));
    QCOMPARE(about.websiteButton().accessibleName(), website);
    QCOMPARE(MoreUI::shownToolTip(about.websiteButton()), website);
    // The tooltip that says the name again is not read again as its description.
    QCOMPARE(QAccessible::queryAccessibleInterface(&about.websiteButton())->text(QAccessible::Description),
        QString());
    // Fails for a build without a website, whose empty address has no scheme.
    QVERIFY(AppLinks::productWebsite().scheme() == QStringLiteral("https"));
}

void tst_AboutView::textButtonDimsWhilePressed()
{
    TextButton button(QStringLiteral("Terms of Use"));
    QCOMPARE(button.textOpacity(), 1.0);
    // Sets the pressed state directly, so no mouse event or visible window is needed.
    button.setDown(true);
    QCOMPARE(button.textOpacity(), 0.5);
    button.setDown(false);
    QCOMPARE(button.textOpacity(), 1.0);
}

// Supplies the application object that widgets need before they can be created.
QTEST_MAIN(tst_AboutView)
#include "tst_AboutView.moc"
