#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using Platform::UserDefaults;

namespace {
// Run as a child process: "write" stores values and quits without calling
// synchronize(); "read" prints what it finds.
int childMain(const QString &mode)
{
    auto &defaults = UserDefaults::suite("restart");
    if (mode == "write") {
        defaults.setString("name", "Tavelune");
        defaults.setInteger("count", 7);
        defaults.setDate("when", QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5, 123), Qt::UTC));
        defaults.setData("blob", QByteArray("\x00\x01\xff", 3));
        return 0;
    }
    const auto when = defaults.date("when");
    const auto blob = defaults.data("blob");
    QTextStream(stdout) << defaults.string("name").value_or("-") << ' ' << defaults.integer("count") << ' '
                        << (when ? when->toString(Qt::ISODateWithMs) : "-") << ' '
                        << (blob ? QString::fromLatin1(blob->toHex()) : "-");
    return 0;
}
} // namespace

class tst_UserDefaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typedValues();
    void survivesRestart();
    void corruptFileIsMovedAside();
};

void tst_UserDefaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_UserDefaults::typedValues()
{
    auto &d = UserDefaults::standard();
    QVERIFY(!d.string("missing"));
    QCOMPARE(d.integer("missing"), 0);
    QVERIFY(!d.boolValue("missing"));

    d.setString("s", "text");
    d.setBool("b", true);
    d.setInteger("i", -12);
    d.setDouble("f", 2.5);
    d.set("list", QVariantList { 1, "two" });
    d.set("dict", QVariantMap { { "k", 3 } });
    QCOMPARE(d.string("s").value(), QString("text"));
    QVERIFY(d.boolValue("b"));
    QCOMPARE(d.integer("i"), -12);
    QCOMPARE(d.integer("f"), 2);
    QCOMPARE(d.doubleValue("f"), 2.5);
    QCOMPARE(d.array("list").value(), (QVariantList { 1, "two" }));
    QCOMPARE(d.dictionary("dict").value().value("k").toInt(), 3);
    QVERIFY(!d.data("s"));
    QVERIFY(!d.dictionary("list"));

    d.removeObject("s");
    QVERIFY(!d.contains("s"));
    QVERIFY(d.synchronize());
    QVERIFY(QFile::exists(d.filePath()));
}

void tst_UserDefaults::survivesRestart()
{
    const QString self = QCoreApplication::applicationFilePath();
    QProcess writer;
    writer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    writer.start(self, { "--child", "write" });
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);

    QProcess reader;
    reader.start(self, { "--child", "read" });
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             QString("Tavelune 7 2024-05-01T12:30:05.123Z 0001ff"));
}

void tst_UserDefaults::corruptFileIsMovedAside()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavelune";
    QVERIFY(QDir().mkpath(dir));
    QFile bad(dir + "/broken.json");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();

    auto &d = UserDefaults::suite("broken");
    QVERIFY(d.keys().isEmpty());
    const QStringList aside = QDir(dir).entryList({ "broken.json.corrupt-*" });
    QCOMPARE(aside.size(), 1);
    QFile kept(dir + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ not json"));

    d.setString("fresh", "yes");
    QVERIFY(d.synchronize());
    QCOMPARE(QDir(dir).entryList({ "broken.json.corrupt-*" }).size(), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--child")
        return childMain(args[2]);
    tst_UserDefaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UserDefaults.moc"
