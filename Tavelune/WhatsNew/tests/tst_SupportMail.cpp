/*
 * Checks how a support mail is put together and handed to a mail program, without starting one.
 * The Rig supplies SupportMail with callbacks that answer from its fields or record what they were
 * given. A test sets the fields, sends a request, and reads the launched links, the fallback keys
 * and the delayed work. The other tests cover helpers that need no Rig or only its link: the
 * message as plain text, the computer line, telling browsers from mail programs, and saving to a
 * file.
 */
#include "Tavelune/WhatsNew/DiagnosticReport.h"
#include "Tavelune/WhatsNew/SupportMail.h"
#include "Tavelune/WhatsNew/SupportMailDialogs.h"

#include "MoreUI/Localization/Locale.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <QUrlQuery>

using namespace Tavelune;
using Vodoziriru::DesktopEntry;

namespace {

const QString header = QStringLiteral("---\nBuild: B\nOS: L (x86_64)\nComputer: M, 8 GB");

// The callbacks hold this, so a Rig must stay where it was made. By default there is a mail
// program, it starts, and the user agrees to attach the report.
struct Rig
{
    std::optional<DesktopEntry> handler = DesktopEntry { .id = "org.example.Mail.desktop" };
    bool launches = true;
    SupportMail::ReportAnswer answer = SupportMail::ReportAnswer::withReport;
    QList<QUrl> launched;
    QStringList fallbacks;
    QList<std::function<void()>> delayed;
    SupportMail mail { {
        .address = "help@example.org",
        .mailHandler = [this] { return handler; },
        .launch =
            [this](const DesktopEntry &, const QUrl &url) {
                launched << url;
                return launches;
            },
        .showFallback = [this](const QUrl &, const QString &key) { fallbacks << key; },
        .after =
            [this](int ms, std::function<void()> work) {
                // On a mismatch QCOMPARE returns from this lambda only, so the work is then not
                // recorded either. Recorded work waits until a test runs it, which spares a real
                // one-second wait.
                QCOMPARE(ms, 1000);
                delayed << work;
            },
        .askAttachReport = [this] { return answer; },
        .report = [] { return QStringLiteral("REPORT /home/ann/x"); },
        .headerBlock = [] { return header; },
        .home = "/home/ann",
    } };

    // With nothing launched, value(0) gives an empty link and so an empty body instead of an index
    // out of range.
    QString sentBody() const
    {
        return QUrlQuery(launched.value(0)).queryItemValue("body", QUrl::FullyDecoded);
    }
};

} // namespace

class tst_SupportMail : public QObject
{
    Q_OBJECT
private slots:
    void subjectEncoding();
    void bodyLayouts_data();
    void bodyLayouts();
    void cancelSendsNothing();
    void homePathsLeaveTheMail();
    void plainMessageRoundTrip();
    void computerLineLeavesUnknownPartsOut_data();
    void computerLineLeavesUnknownPartsOut();
    void handlers_data();
    void handlers();
    void browsers_data();
    void browsers();
    void savingTheMessage();
};

void tst_SupportMail::subjectEncoding()
{
    Rig rig;
    const QByteArray link = rig.mail.mailtoUrl("a b&c-_.~?#/é", {})->toEncoded();
    const QByteArray version = QUrl::toPercentEncoding(DiagnosticReport::appVersionString());
    // The subject is the version, a dash and the given text. "&", "?", "#" and "/" must be
    // escaped, or "&" would start a new field and "#" would cut the link short. "-", "_", "." and
    // "~" stay as they are, and "é" becomes its two UTF-8 bytes.
    QVERIFY2(link.startsWith("mailto:help@example.org?subject=" + version
                 + "%20%E2%80%94%20a%20b%26c-_.~%3F%23%2F%C3%A9&body="),
        link.constData());
    // Without a subject the word "support" takes its place.
    QVERIFY(rig.mail.mailtoUrl({}, {})->toEncoded().contains("%E2%80%94%20support&body="));
}

void tst_SupportMail::bodyLayouts_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<SupportMail::ReportAnswer>("answer");
    QTest::addColumn<QString>("body");
    QTest::newRow("support without report")
        << false << SupportMail::ReportAnswer::withoutReport << "\n\n" + header;
    // The report follows four line breaks, which leave room to type above it. Its path /home/ann/x
    // has become ~/x.
    QTest::newRow("support with report")
        << false << SupportMail::ReportAnswer::withReport << "\n\n\n\nREPORT ~/x\n\n" + header;
    // The answer is cancel on purpose: if a feature request asked about the report, nothing would
    // be sent and the row would fail.
    QTest::newRow("feature request asks nothing") << true << SupportMail::ReportAnswer::cancel
                                                  << QString::fromUtf8("I'd like Tavelune to…\n\n") + header;
}

void tst_SupportMail::bodyLayouts()
{
    QFETCH(bool, feature);
    QFETCH(SupportMail::ReportAnswer, answer);
    QFETCH(QString, body);
    Rig rig;
    rig.answer = answer;
    feature ? rig.mail.requestFeature() : rig.mail.contactSupport();
    QCOMPARE(rig.launched.size(), 1);
    QCOMPARE(rig.sentBody(), body);
    QVERIFY(rig.fallbacks.isEmpty());
}

void tst_SupportMail::cancelSendsNothing()
{
    Rig rig;
    rig.answer = SupportMail::ReportAnswer::cancel;
    rig.mail.contactSupport();
    // Cancelling is not a failure, so no fallback is shown either.
    QVERIFY(rig.launched.isEmpty() && rig.fallbacks.isEmpty());

    rig.mail.compose("s", "Feature text", true); // a body before the report: one empty line
    QCOMPARE(rig.sentBody(), "Feature text\n\nREPORT ~/x\n\n" + header);
}

void tst_SupportMail::homePathsLeaveTheMail()
{
    Rig rig;
    // The Rig's home is /home/ann, yet the folder of another account is shortened as well.
    rig.mail.compose("s", "see /home/ann/notes and /home/bob/a", false);
    QCOMPARE(rig.sentBody(), "see ~/notes and ~/a\n\n" + header);
}

void tst_SupportMail::plainMessageRoundTrip()
{
    Rig rig;
    // The body holds a line break, "=" and "&", which must come back unchanged and not be read as
    // further fields. The header block is added by mailtoUrl, so it shows up in the plain text
    // too.
    const auto link = rig.mail.mailtoUrl("Hi & bye", "line 1\nline=2&x");
    QCOMPARE(SupportMail::plainMessage(*link),
        "To: help@example.org\nSubject: " + DiagnosticReport::appVersionString()
            + " — Hi & bye\n\nline 1\nline=2&x\n\n" + header);
    // A link without subject or body keeps the label and the blank line, with nothing after them.
    QCOMPARE(SupportMail::plainMessage(QUrl("mailto:x@y")), "To: x@y\nSubject: \n\n");
    // The labels are the user's language's.
    MoreUI::setForceCurrentLocale(QStringLiteral("ru"));
    QCOMPARE(SupportMail::plainMessage(QUrl("mailto:x@y?subject=S")), QString::fromUtf8("Кому: x@y\nТема: S\n\n"));
    // The forced locale is global and this class has no cleanup slot, so the test clears it
    // itself.
    MoreUI::setForceCurrentLocale(std::nullopt);
}

void tst_SupportMail::computerLineLeavesUnknownPartsOut_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<QString>("line");
    QTest::newRow("both") << "Latitude 7420" << qint64(16) << "\nComputer: Latitude 7420, 16 GB";
    QTest::newRow("no model") << "" << qint64(23) << "\nComputer: 23 GB";
    QTest::newRow("no memory") << "Latitude 7420" << qint64(0) << "\nComputer: Latitude 7420";
    // An empty model and a memory of 0 both mean unknown. With both unknown the whole line goes,
    // not only its values.
    QTest::newRow("neither") << "" << qint64(0) << "";
}

void tst_SupportMail::computerLineLeavesUnknownPartsOut()
{
    QFETCH(QString, model);
    QFETCH(qint64, memory);
    QFETCH(QString, line);
    const QString block = SupportMail::computerHeaderBlockFor(model, memory);
    // The bracket closes the line before the computer line. Including it proves that nothing
    // stands between the two; without it the row with an empty line would pass for any block.
    QVERIFY2(block.endsWith(QStringLiteral(")") + line), qPrintable(block));
    QCOMPARE(block.count(QStringLiteral("Computer:")), line.isEmpty() ? 0 : 1);
}

void tst_SupportMail::handlers_data()
{
    QTest::addColumn<bool>("hasHandler");
    QTest::addColumn<bool>("launches");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("fallbacks");
    QTest::addColumn<int>("delayed");
    QTest::newRow("mail program") << true << true << "org.example.Mail.desktop" << QStringList() << 0;
    QTest::newRow("no handler") << false << true << "" << QStringList { "support_fallback_title_noapp" } << 0;
    // The link was handed over but the program did not start, which ends in the same fallback as
    // having no program.
    QTest::newRow("start fails") << true << false << "org.example.Mail.desktop"
                                 << QStringList { "support_fallback_title_noapp" } << 0;
    // A browser is started like a mail program, but it may not be able to write mail, so a
    // fallback follows. The id's capitals don't matter.
    QTest::newRow("browser") << true << true << "Firefox-ESR.desktop"
                             << QStringList { "support_fallback_title_browser" } << 1;
}

void tst_SupportMail::handlers()
{
    QFETCH(bool, hasHandler);
    QFETCH(bool, launches);
    QFETCH(QString, id);
    QFETCH(QStringList, fallbacks);
    QFETCH(int, delayed);
    Rig rig;
    rig.handler = hasHandler ? std::optional(DesktopEntry { .id = id }) : std::nullopt;
    rig.launches = launches;
    rig.mail.requestFeature();
    QCOMPARE(rig.delayed.size(), delayed);
    // Only this loop runs the delayed work, so the comparison below covers fallbacks shown at once
    // and those that waited.
    for (const auto &work : rig.delayed)
        work();
    QCOMPARE(rig.fallbacks, fallbacks);
    // A failed start still counts as one launch.
    QCOMPARE(rig.launched.size(), hasHandler ? 1 : 0);
}

void tst_SupportMail::browsers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("mimeTypes");
    QTest::addColumn<bool>("browser");
    QTest::newRow("listed id") << "org.gnome.Epiphany.desktop" << QStringList() << true;
    QTest::newRow("case differs") << "COM.BRAVE.BROWSER.DESKTOP" << QStringList() << true;
    // An id that is not listed still counts as a browser if the program handles https links.
    QTest::newRow("takes https") << "my-viewer.desktop" << QStringList { "x-scheme-handler/https" } << true;
    QTest::newRow("mail program") << "thunderbird.desktop" << QStringList { "x-scheme-handler/mailto" }
                                  << false;
    // Ids are compared whole, so a name that merely begins like a browser's is not taken for one.
    QTest::newRow("prefix of a listed id") << "opera-mail.desktop" << QStringList() << false;
}

void tst_SupportMail::browsers()
{
    QFETCH(QString, id);
    QFETCH(QStringList, mimeTypes);
    QFETCH(bool, browser);
    QCOMPARE(SupportMail::isBrowser(DesktopEntry { .id = id, .mimeTypes = mimeTypes }), browser);
}

void tst_SupportMail::savingTheMessage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tavelune support message.txt");
    QVERIFY(SupportMailDialogs::writeMessageFile(path, QString::fromUtf8("To: a@b\nПривет")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString::fromUtf8("To: a@b\nПривет"));
    // A missing folder is not created; the write reports failure.
    QVERIFY(!SupportMailDialogs::writeMessageFile(dir.filePath("missing/folder/x.txt"), "x"));
}

QTEST_GUILESS_MAIN(tst_SupportMail)
#include "tst_SupportMail.moc"
