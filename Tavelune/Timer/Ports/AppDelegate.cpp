#include "Tavelune/Timer/Ports/AppDelegate.h"

namespace Tavelune {

namespace {

AppDelegate *&installed()
{
    static AppDelegate *delegate = nullptr;
    return delegate;
}

} // namespace

AppDelegate *AppDelegate::shared()
{
    return installed();
}

void AppDelegate::setShared(AppDelegate *delegate)
{
    installed() = delegate;
}

} // namespace Tavelune
