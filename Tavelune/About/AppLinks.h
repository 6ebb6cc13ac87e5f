#pragma once

#include <QString>
#include <QUrl>

namespace Tavelune {

// The program's own web pages and support address, set when the program is
// built, and the one way they are opened: in the default browser.
namespace AppLinks {

// Where a review link was chosen, as the usage event names it.
enum class RateSource { help, whatsNew };

// Each is empty when the build has none.
QUrl productWebsite();
QUrl writeReviewPage();
QUrl privacyPolicy();
QUrl termsOfUse();
QString supportAddress();

void open(const QUrl &url);
void openProductWebsite();
// Records "rate_app_clicked" with its source and opens the review page.
void openWriteReview(RateSource source);

} // namespace AppLinks
} // namespace Tavelune
