/*
 * Checks the files that make the program known to a desktop: its menu entry, software-centre
 * description and icon, and the tree that an install produces. The validators and the install step
 * go through run(), which hands back an exit code together with the output. The tests that compare
 * contents read the files themselves, with desktopEntry() turning the menu entry into a hash of
 * keys and values. The tests share no changing state, so none depends on another having run first.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The TAVELUNE_ macros have to expand to string literals, since QStringLiteral accepts nothing
// else.
const QString kDesktopDir = QStringLiteral(TAVELUNE_DESKTOP_DIR);
// Base name of the entry, metainfo and icon files and also the entry's Icon value, so a change
// here means renaming those files too.
const QString kId = QStringLiteral("org.tavelune.Tavelune");

struct Run
{
    // -1 means there is no usable exit code: the program did not start, ran too long or crashed.
    // The tests' checks for 0 then fail.
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Errors and ordinary output arrive in one stream, so a failed check can print everything the
    // tool said.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False after a failed start as well as after 120 seconds. Returning destroys the QProcess,
    // which kills a program that is still running.
    if (!process.waitForFinished(120'000))
        return { -1, QStringLiteral("did not finish: ") + process.errorString() };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

// The keys of a desktop entry file: "key=value" lines (QSettings reads ';' as a
// comment, which the entry's lists are separated by).
QHash<QString, QString> desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    // An unreadable file gives an empty hash, so the tests fail at their comparisons and not here.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    // Groups are not told apart: a header such as [Desktop Entry] has no '=' and is passed over,
    // and a repeated key keeps its last value.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // The first '=' splits the line, so "Exec=app --size=2" gives the key Exec and the value
        // "app --size=2".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

} // namespace

class tst_DesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    // validate() runs once for each row added here, and a failure is reported under the row's
    // name.
    void validate_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate")
                                       << QStringList { kDesktopDir + QLatin1Char('/') + kId + QStringLiteral(".desktop") };
        // --no-net keeps the result independent of a connection, and --pedantic adds the smallest
        // remarks, which validate() then reads from the output.
        QTest::newRow("metainfo") << QStringLiteral("appstreamcli")
                                  << QStringList { QStringLiteral("validate"), QStringLiteral("--no-net"),
                                         QStringLiteral("--pedantic"), QStringLiteral(TAVELUNE_METAINFO) };
    }

    void validate()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        // A missing tool fails the test instead of skipping it, so an unchecked file cannot go
        // unnoticed.
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(tool + QStringLiteral(" is not installed")));
        const Run result = run(tool, arguments);
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // Not even a pedantic remark is left, but for the id's capitals: the
        // desktop entry and the user's files are named by it.
        static const QRegularExpression remark(
            QStringLiteral("^[EWIP]: [^:]+:\\d*:? *(\\S+)"), QRegularExpression::MultilineOption);
        // In "P: org.tavelune.Tavelune:3: cid-contains-uppercase-letter" the pattern passes over
        // the id and the line number and captures the tag after them. MultilineOption lets ^ match
        // at the start of each line.
        for (const QRegularExpressionMatch &match : remark.globalMatch(result.output))
            QVERIFY2(match.captured(1) == u"cid-contains-uppercase-letter", qPrintable(result.output));
    }

    // The software centre finds the program by the words its menu entry lists,
    // each language's under its own tag, and names its makers and web site.
    void metainfoMatchesTheEntry()
    {
        QFile file(QStringLiteral(TAVELUNE_METAINFO));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QHash<QString, QStringList> keywords;
        QString developer;
        QString homepage;
        // atEnd() is also true after a parse error, so hasError() is checked once the loop is
        // done.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Read before readElementText(), which moves the reader on to the end tag. A keyword
            // without xml:lang gets an empty language and is compared with the untranslated list.
            const QString language = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            if (xml.name() == u"keyword")
                keywords[language] << xml.readElementText();
            else if (xml.name() == u"developer_name")
                developer = xml.readElementText();
            else if (xml.name() == u"url" && xml.attributes().value(QStringLiteral("type")) == u"homepage")
                homepage = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        const auto entry = desktopEntry(kDesktopDir + QLatin1Char('/') + kId + QStringLiteral(".desktop"));
        // The lists must agree in order as well as in words. Empty parts are dropped because an
        // entry's list may end in ';': "a;b;" gives a and b.
        for (const auto &[language, key] : { std::pair { QString(), QStringLiteral("Keywords") },
                 std::pair { QStringLiteral("ru"), QStringLiteral("Keywords[ru]") },
                 std::pair { QStringLiteral("uk"), QStringLiteral("Keywords[uk]") } })
            QCOMPARE(keywords.value(language), entry.value(key).split(QLatin1Char(';'), Qt::SkipEmptyParts));
        // Catches keywords in a further language, which the loop above would not look at.
        QCOMPARE(keywords.size(), 3);
        QCOMPARE(developer, QStringLiteral("Tavelune developers"));
        QCOMPARE(homepage, QStringLiteral(TAVELUNE_WEBSITE));
    }

    // The script check on untranslated keywords is strict: a digit, space or hyphen belongs to
    // Script_Common and would fail it.
    void entryDescribesTheProgram()
    {
        const auto entry = desktopEntry(kDesktopDir + QLatin1Char('/') + kId + QStringLiteral(".desktop"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Tavelune"));
        QCOMPARE(entry.value(QStringLiteral("Comment")), QStringLiteral("Pomodoro Timer for Work and Study"));
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tavelune"));
        // A bare name without path or suffix is looked up in the icon theme, where
        // installsIntoAPrefix() expects the file.
        QCOMPARE(entry.value(QStringLiteral("Icon")), kId);
        const auto keywords = [&](const QString &key) {
            return entry.value(key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        };
        // Words of a language stand under its own key; the untranslated list is Latin only.
        for (const QString &word : keywords(QStringLiteral("Keywords")))
            for (const QChar c : word)
                QVERIFY2(c.script() == QChar::Script_Latin, qPrintable(word));
        QVERIFY(keywords(QStringLiteral("Keywords")).contains(QStringLiteral("tavelune")));
        // Adding a word to these lists means changing the 15 and placing the word between the
        // fixed first and last ones. The metainfo needs the same word.
        for (const QString &key : { QStringLiteral("Keywords[ru]"), QStringLiteral("Keywords[uk]") }) {
            QCOMPARE(keywords(key).size(), 15);
            QCOMPARE(keywords(key).first(), QStringLiteral("таймер"));
            QCOMPARE(keywords(key).last(), QStringLiteral("tomato"));
        }
        QVERIFY(keywords(QStringLiteral("Keywords[ru]")).contains(QStringLiteral("учёба")));
        QVERIFY(keywords(QStringLiteral("Keywords[uk]")).contains(QStringLiteral("навчання")));
    }

    // The icon, which the windows show too, draws at the sizes a desktop asks
    // for, filled in the middle and clear in the corners.
    void iconRenders()
    {
        QSvgRenderer renderer(QStringLiteral(TAVELUNE_APP_ICON));
        QVERIFY(renderer.isValid());
        for (int size : { 16, 48, 256 }) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so without this the corner check could read
            // leftovers.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            // The samples are the bottom left corner and a point halfway across and three quarters
            // down: (0, 15) and (8, 12) at size 16.
            QCOMPARE(qAlpha(image.pixel(0, size - 1)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
        }
    }

    // Runs the real install step into a temporary folder, so what it installs has to be built
    // beforehand. The folder is removed when prefix goes out of scope.
    void installsIntoAPrefix()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const Run result = run(QStringLiteral(TAVELUNE_CMAKE),
            { QStringLiteral("--install"), QStringLiteral(TAVELUNE_INSTALL_DIR), QStringLiteral("--prefix"),
                prefix.path() });
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        const QDir root(prefix.path());
        for (const QString &path : { QStringLiteral("bin/tavelune"), QStringLiteral("share/applications/") + kId
                 + QStringLiteral(".desktop"),
                 QStringLiteral("share/metainfo/") + kId + QStringLiteral(".metainfo.xml"),
                 QStringLiteral("share/icons/hicolor/scalable/apps/") + kId + QStringLiteral(".svg"),
                 QStringLiteral("share/tavelune/ambient/2_sound_rain_1.wav") })
            QVERIFY2(QFileInfo(root.filePath(path)).isFile(), qPrintable(path));
        // isFile() alone would accept a program installed without execute permission.
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("bin/tavelune"))).isExecutable());
    }
};

QTEST_MAIN(tst_DesktopFiles)
#include "tst_DesktopFiles.moc"
