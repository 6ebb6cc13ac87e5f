/*
 * Checks which pages the About links open and which analytics event goes with them, without
 * starting a browser. During each test, https addresses given to QDesktopServices go to the
 * `openedUrl` slot, which collects them in `opened`. Events are collected as text by a recorder
 * that stands in as the shared analytics service.
 */
#include "Tavelune/About/AppLinks.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>

using namespace Tavelune;

namespace {

class RecordingAnalytics final : public AnalyticsService
{
public:
    void trackWithParameters(const QString &event, const QList<std::pair<QString, QString>> &parameters,
        const QDateTime &) override
    {
        // Only the first parameter is kept. An event without parameters would read "name?=", since
        // value(0) gives an empty pair.
        events << event + "?" + parameters.value(0).first + "=" + parameters.value(0).second;
    }
    QStringList events;
};

} // namespace

class tst_AppLinks : public QObject
{
    Q_OBJECT
public slots:
    // Kept out of the private slots, because QTest takes those for test functions.
    void openedUrl(const QUrl &url) { opened << url; }

private slots:
    void init()
    {
        opened.clear();
        // The slot is looked up by this text at run time, so renaming `openedUrl` alone still
        // compiles.
        QDesktopServices::setUrlHandler("https", this, "openedUrl");
    }
    void cleanup() { QDesktopServices::unsetUrlHandler("https"); }
    void writeReviewRecordsItsSourceOnce();
    void productPage();

private:
    QList<QUrl> opened;
};

void tst_AppLinks::writeReviewRecordsItsSourceOnce()
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::setShared(analytics);
    AppLinks::openWriteReview(AppLinks::RateSource::whatsNew);
    AppLinks::openWriteReview(AppLinks::RateSource::help);
    QCOMPARE(analytics->events,
        (QStringList { "rate_app_clicked?source=whats_new", "rate_app_clicked?source=help" }));
    QCOMPARE(opened, (QList<QUrl> { AppLinks::writeReviewPage(), AppLinks::writeReviewPage() }));
    QCOMPARE(AppLinks::writeReviewPage().scheme(), "https");
    AnalyticsService::setShared(nullptr);
}

void tst_AppLinks::productPage()
{
    AppLinks::openProductWebsite();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().toString().endsWith("/tavelune"));
}

QTEST_MAIN(tst_AppLinks)
#include "tst_AppLinks.moc"
