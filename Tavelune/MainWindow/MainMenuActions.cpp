#include "Tavelune/MainWindow/MainMenuActions.h"

#include "Tavelune/Timer/Ports/SharedPort.h"

#include "MoreUI/Localization/Localized.h"

#include <QMessageBox>

namespace Tavelune {

namespace {

void sayNotAvailable(QWidget *window, const QString &titleKey)
{
    auto *box = new QMessageBox(QMessageBox::Information, MoreUI::localized(titleKey),
        MoreUI::localized(QStringLiteral("main_not_available_yet")), QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

MainMenuActions &MainMenuActions::shared()
{
    return SharedPort<MainMenuActions>::get();
}

void MainMenuActions::setShared(std::shared_ptr<MainMenuActions> actions)
{
    SharedPort<MainMenuActions>::set(std::move(actions));
}

void MainMenuActions::openSettings(QWidget *window)
{
    sayNotAvailable(window, QStringLiteral("menubar_menu_settings"));
}

void MainMenuActions::contactSupport(QWidget *window)
{
    sayNotAvailable(window, QStringLiteral("menu_help_contact_support"));
}

void MainMenuActions::requestFeature(QWidget *window)
{
    sayNotAvailable(window, QStringLiteral("menu_help_request_feature"));
}

void MainMenuActions::showAbout(QWidget *window)
{
    sayNotAvailable(window, QStringLiteral("menubar_menu_about"));
}

void MainMenuActions::addCommandMenus(QMenu &)
{ }

} // namespace Tavelune
