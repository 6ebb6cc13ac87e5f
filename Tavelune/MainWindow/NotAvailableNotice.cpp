/*
 * Opens a message box without blocking the caller: open() returns at once, and the box deletes
 * itself when closed, so no pointer to it has to be kept.
 */
#include "Tavelune/MainWindow/NotAvailableNotice.h"

#include "MoreUI/Localization/Localized.h"

#include <QMessageBox>

namespace Tavelune {

void showNotAvailableNotice(QWidget *window, const QString &titleKey)
{
    auto *box = new QMessageBox(QMessageBox::Information, MoreUI::localized(titleKey),
        MoreUI::localized(QStringLiteral("main_not_available_yet")), QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace Tavelune
