/*
 * Turns build-time macros into the program's web and support addresses and opens pages through
 * open(), which hands them to the desktop.
 */
#include "Tavelune/About/AppLinks.h"

#include "Tavelune/Shell/Ports/AnalyticsService.h"

#include <QDesktopServices>

namespace Tavelune::AppLinks {

namespace {

// A build without a site gets an empty QUrl instead of a bare path, so callers can test for it
// with isEmpty().
QUrl page(const char *path)
{
    const QString site = QStringLiteral(TAVELUNE_WEBSITE);
    return site.isEmpty() ? QUrl() : QUrl(site + QString::fromLatin1(path));
}

} // namespace

QUrl productWebsite()
{
    return page("/tavelune");
}

QUrl writeReviewPage()
{
    return QUrl(QStringLiteral(TAVELUNE_REVIEW_PAGE));
}

QUrl privacyPolicy()
{
    return page("/tavelune-privacy-policy");
}

QUrl termsOfUse()
{
    return page("/tavelune-terms-of-use");
}

QString supportAddress()
{
    return QStringLiteral(TAVELUNE_SUPPORT_ADDRESS);
}

void open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void openProductWebsite()
{
    open(productWebsite());
}

void openWriteReview(RateSource source)
{
    // The click is recorded even when the build has no review page; that is checked afterwards.
    AnalyticsService::shared().trackWithParameters(QStringLiteral("rate_app_clicked"),
        { { QStringLiteral("source"), source == RateSource::help ? QStringLiteral("help") : QStringLiteral("whats_new") } },
        QDateTime::currentDateTime());
    if (const QUrl page = writeReviewPage(); !page.isEmpty())
        open(page);
}

} // namespace Tavelune::AppLinks
