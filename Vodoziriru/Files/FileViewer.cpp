/*
 * Turns each public request into one D-Bus method call, sent by the shared helper, which differs
 * only in the method name and gives the caller no result.
 */
#include "Vodoziriru/Files/FileViewer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace Vodoziriru {

namespace {

void call(const QString &method, const QList<QUrl> &urls)
{
    // An empty list returns before the session bus is even opened.
    if (urls.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QStringList uris;
    // The service takes URIs as strings, so each URL goes out percent-encoded.
    for (const QUrl &url : urls)
        uris << QString::fromUtf8(url.toEncoded());
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        method);
    message << uris << QString();
    // NoBlock sends the message and returns without waiting.
    bus.call(message, QDBus::NoBlock);
}

} // namespace

void FileViewer::showItems(const QList<QUrl> &urls)
{
    call(QStringLiteral("ShowItems"), urls);
}

void FileViewer::showFolders(const QList<QUrl> &urls)
{
    call(QStringLiteral("ShowFolders"), urls);
}

void FileViewer::showItemProperties(const QList<QUrl> &urls)
{
    call(QStringLiteral("ShowItemProperties"), urls);
}

} // namespace Vodoziriru
