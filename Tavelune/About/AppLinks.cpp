#include "Tavelune/About/AppLinks.h"

#include <QDesktopServices>

namespace Tavelune::AppLinks {

namespace {

QUrl page(const char *path)
{
    return QUrl(QStringLiteral(TAVELUNE_WEBSITE) + QString::fromLatin1(path));
}

} // namespace

QUrl productWebsite()
{
    return page("/tavelune");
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

} // namespace Tavelune::AppLinks
