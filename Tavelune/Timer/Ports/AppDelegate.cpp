/*
 * Keeps the process's one pointer to the application shell, null until setShared() is called; it
 * is not owned, so whoever installs a delegate must keep it alive.
 */
#include "Tavelune/Timer/Ports/AppDelegate.h"

namespace Tavelune {

namespace {

AppDelegate *&installedDelegate()
{
    static AppDelegate *delegate = nullptr;
    return delegate;
}

} // namespace

AppDelegate *AppDelegate::shared()
{
    return installedDelegate();
}

void AppDelegate::setShared(AppDelegate *delegate)
{
    installedDelegate() = delegate;
}

} // namespace Tavelune
