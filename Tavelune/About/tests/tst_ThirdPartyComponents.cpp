/*
 * Checks the list of open-source credits and the window that shows it. The first test parses the
 * credits file from the program's resources and expects the works first, then the licences, all
 * with https links. The second opens the window twice, expects the same one both times, and closes
 * it with the OK button.
 */
#include "Tavelune/About/ThirdPartyComponentsView.h"
#include "Tavelune/MainWindow/SingletonWindow.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;

class tst_ThirdPartyComponents : public QObject
{
    Q_OBJECT
private slots:
    void creditsFileGivesWorksThenEachLicenceOnce();
    void oneWindowClosedByOk();
};

void tst_ThirdPartyComponents::creditsFileGivesWorksThenEachLicenceOnce()
{
    QFile file(QStringLiteral(":/credits/credits.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList titles;
    for (const AttributionLink &link : ThirdPartyComponentsView::openSourceLinks(file.readAll())) {
        titles << link.title;
        QCOMPARE(link.url.scheme(), QStringLiteral("https"));
    }
    QCOMPARE(titles.mid(0, 6),
        (QStringList { "Qt", "OpenSSL", "zlib", "Phosphor Icons", "Inter", "JetBrains Mono" }));
    QCOMPARE(titles.size(), 6 + 5); // LGPL-3.0, Apache-2.0 (twice in the file), Zlib, MIT, OFL-1.1

    // Neither the http address nor the script address is https, so this entry yields no link for
    // the work and none for its licence.
    const QByteArray plainHttp = R"j({"entries":[{"name":"X","url":"http://x.example","license":"MIT",
        "licenseUrl":"javascript:alert(1)"}]})j";
    QVERIFY(ThirdPartyComponentsView::openSourceLinks(plainHttp).empty());
}

void tst_ThirdPartyComponents::oneWindowClosedByOk()
{
    showThirdPartyComponentsWindow();
    QWidget *first = thirdPartyComponentsWindow().window();
    QVERIFY(first);
    showThirdPartyComponentsWindow();
    QCOMPARE(thirdPartyComponentsWindow().window(), first);
    // Polls until the window is fully opaque, so the key press below does not come while it is
    // still fading in.
    QTRY_COMPARE(first->windowOpacity(), 1.0);
    auto *view = qobject_cast<ThirdPartyComponentsView *>(first);
    QVERIFY(view);
    QTest::keyClick(&view->okButton(), Qt::Key_Return);
    QVERIFY(!thirdPartyComponentsWindow().window());
}

QTEST_MAIN(tst_ThirdPartyComponents)
#include "tst_ThirdPartyComponents.moc"
