#include "Vodoziriru/Extensions/Error.h"

#include <QTest>

using Vodoziriru::Error;

class tst_Error : public QObject
{
    Q_OBJECT
private slots:
    void descriptions_data();
    void descriptions();
    void frameworkErrorHasNoReasonOrUserInfo();
};

void tst_Error::descriptions_data()
{
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detailed");
    QTest::addColumn<QString>("multiLine");

    QTest::newRow("framework") << Error::make(3, "boom") << "3 @ VOV : boom"
                               << "[code: 3] boom |  @ VOV"
                               << "ERROR : boom\nCODE   : 3 @ VOV";
    QTest::newRow("empty domain") << Error("", 7, { { "NSLocalizedDescription", "x" } }) << "7 : x"
                                  << "[code: 7] x"
                                  << "ERROR : x\nCODE   : 7";
    QTest::newRow("negative code") << Error::make(-2, "neg") << "-2 @ VOV : neg"
                                   << "[code: -2] neg |  @ VOV"
                                   << "ERROR : neg\nCODE   : -2 @ VOV";
    QTest::newRow("reason and extra info") << Error(
        "D", 1, { { "NSLocalizedDescription", "d" }, { "NSLocalizedFailureReason", "r" }, { "path", "/x" } })
                                           << "1 @ D : d"
                                           << "[code: 1] d | REASON: r |  @ D | UserInfo: [path: /x]"
                                           << "ERROR : d\nCODE   : 1 @ D\nREASON: r\nUserInfo: [path: /x]";
}

void tst_Error::descriptions()
{
    QFETCH(Error, error);
    QFETCH(QString, title);
    QFETCH(QString, detailed);
    QFETCH(QString, multiLine);
    QCOMPARE(error.descriptionTitle(), title);
    QCOMPARE(error.detailedDescription(), detailed);
    QCOMPARE(error.detailedDescription_MultiLine(), multiLine);
}

void tst_Error::frameworkErrorHasNoReasonOrUserInfo()
{
    const Error e = Vodoziriru::WTF("m", 5);
    QCOMPARE(e.domain(), QString("VOV"));
    QCOMPARE(e.code(), 5);
    QCOMPARE(e.localizedDescription(), QString("m"));
    QVERIFY(!e.__reason());
    QVERIFY(!e.__userInfo());
}

QTEST_GUILESS_MAIN(tst_Error)
#include "tst_Error.moc"
