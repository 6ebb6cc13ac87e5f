/*
 * Checks that a factory for a library path that does not exist returns no host and warns on its
 * first call only.
 */
#include "LoFiPlayerKit/Player/WebHostLoader.h"

#include <QRegularExpression>
#include <QTest>

using namespace LoFiPlayerKit;

class tst_WebHostLoader : public QObject
{
    Q_OBJECT
private slots:
    void missingLibraryMakesNoHostAndSaysSoOnce();
};

void tst_WebHostLoader::missingLibraryMakesNoHostAndSaysSoOnce()
{
    const WebHostFactory factory = WebHostLoader::factory(QStringLiteral("/nonexistent/libLoFiWebHost.so"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^no web engine host, the player cannot play: "));
    // The warning is expected only after the factory was made, so it must come from this call.
    QCOMPARE(factory({}, {}), nullptr);
    QTest::failOnWarning(QRegularExpression("no web engine host")); // a second failure is not reported again
    QCOMPARE(factory({}, {}), nullptr);
}

QTEST_GUILESS_MAIN(tst_WebHostLoader)
#include "tst_WebHostLoader.moc"
