#pragma once

#include <QString>
#include <QUrl>

namespace Tavelune {

// The program's own web pages and support address, set when the program is
// built, and the one way they are opened: in the default browser.
namespace AppLinks {

QUrl productWebsite();
QUrl privacyPolicy();
QUrl termsOfUse();
QString supportAddress();

void open(const QUrl &url);
void openProductWebsite();

} // namespace AppLinks
} // namespace Tavelune
