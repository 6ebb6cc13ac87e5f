/*
 * Checks how an Error presents itself and how the helper functions build one. Two table-driven
 * tests compare the three description formats and the failures made by wtf and notImplemented; the
 * others look at the parts of a framework error and at the conversion from std::error_code. The
 * texts are compared exactly, so spacing and separators count.
 */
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
    void failureMakers_data();
    void failureMakers();
    void systemErrorKeepsItsDomainAndCode();
};

void tst_Error::descriptions_data()
{
    QTest::addColumn<Error>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detailed");
    QTest::addColumn<QString>("multiLine");

    // Error::make takes only a code and a message and fills in the domain VOV. The two spaces
    // before @ in the detailed form are expected.
    QTest::newRow("framework") << Error::make(3, "boom") << "3 @ VOV : boom"
                               << "[code: 3] boom |  @ VOV"
                               << "ERROR : boom\nCODE   : 3 @ VOV";
    // Without a domain the @ part disappears from each of the three formats.
    QTest::newRow("empty domain") << Error("", 7, { { "NSLocalizedDescription", "x" } }) << "7 : x"
                                  << "[code: 7] x"
                                  << "ERROR : x\nCODE   : 7";
    QTest::newRow("negative code") << Error::make(-2, "neg") << "-2 @ VOV : neg"
                                   << "[code: -2] neg |  @ VOV"
                                   << "ERROR : neg\nCODE   : -2 @ VOV";
    // Description and reason have places of their own, so UserInfo lists only what is left, here
    // the path. The section is missing altogether when nothing is left, as in the rows above.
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
    // WTF gives the Error itself, while wtf, used below, gives a failure that converts to a
    // Result.
    const Error e = Vodoziriru::WTF("m", 5);
    QCOMPARE(e.domain(), QString("VOV"));
    QCOMPARE(e.code(), 5);
    QCOMPARE(e.localizedDescription(), QString("m"));
    QVERIFY(!e.__reason());
    // Empty although the message is set: the description doesn't count as user info.
    QVERIFY(!e.__userInfo());
}

void tst_Error::failureMakers_data()
{
    QTest::addColumn<Vodoziriru::Result<int>>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("code");

    using Vodoziriru::Result;
    QTest::newRow("wtf") << Result<int>(Vodoziriru::wtf("bad", -4)) << "bad" << qint64(-4);
    // The code is optional and defaults to 0.
    QTest::newRow("wtf default code") << Result<int>(Vodoziriru::wtf("bad")) << "bad" << qint64(0);
    QTest::newRow("not implemented") << Result<int>(Vodoziriru::notImplemented())
                                     << "something not implemented" << qint64(0);
    QTest::newRow("not implemented: export")
        << Result<int>(Vodoziriru::notImplemented("export")) << "export not implemented" << qint64(0);
    // An empty name is not the same as no name: it is used as given, which leaves the leading
    // space, while the call without an argument says "something".
    QTest::newRow("not implemented: empty")
        << Result<int>(Vodoziriru::notImplemented("")) << " not implemented" << qint64(0);
}

void tst_Error::failureMakers()
{
    QFETCH(Vodoziriru::Result<int>, result);
    QFETCH(QString, message);
    QFETCH(qint64, code);
    // Has to come first, since error() may only be called on a Result that holds no value.
    QVERIFY(!result);
    QCOMPARE(result.error().domain(), QString("VOV"));
    QCOMPARE(result.error().localizedDescription(), message);
    QCOMPARE(result.error().code(), code);
}

void tst_Error::systemErrorKeepsItsDomainAndCode()
{
    // make_error_code puts the errc value in the generic category. The category's name becomes the
    // domain, its number the code and its message the description.
    const Error e = Error::fromErrorCode(
        std::make_error_code(std::errc::no_such_file_or_directory), { { "NSFilePath", "/nope" } });
    QCOMPARE(e.domain(), QString("generic"));
    QCOMPARE(e.code(), qint64(ENOENT));
    QCOMPARE(e.localizedDescription(), QString("No such file or directory"));
    // The number is filled in from ENOENT, so the text holds no platform's value. The extra entry
    // passed to fromErrorCode ends up under UserInfo.
    QCOMPARE(e.detailedDescription(),
        QString("[code: %1] No such file or directory |  @ generic | UserInfo: [NSFilePath: /nope]")
            .arg(ENOENT));
}

QTEST_GUILESS_MAIN(tst_Error)
#include "tst_Error.moc"
