/*
 * Keeps a window's identifier in its object name and names a nameless window on the first read, so
 * that later reads agree.
 */
#include "Tavelune/MainWindow/WindowKind.h"

#include <QUuid>
#include <QWidget>

namespace Tavelune {

void WindowKind::apply(const char *kind, QWidget &window)
{
    window.setObjectName(QString::fromLatin1(kind));
}

QString WindowKind::identifier(QWidget &window)
{
    if (window.objectName().isEmpty())
        window.setObjectName(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return window.objectName();
}

} // namespace Tavelune
