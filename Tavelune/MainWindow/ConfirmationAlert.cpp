#include "Tavelune/MainWindow/ConfirmationAlert.h"

#include "Tavelune/Timer/AudioPlayer.h"

#include "MoreUI/Localization/Localized.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Tavelune {

bool ConfirmationAlert::confirm(
    QWidget *parent, const QString &message, const QString &confirmTitle, const Sound &sound)
{
    QMessageBox alert(parent);
    alert.setObjectName(QStringLiteral("confirmationAlert"));
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(message);
    alert.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Both in one role keeps the order they are added in, whatever the platform's button layout.
    QPushButton *confirmButton = alert.addButton(confirmTitle, QMessageBox::ActionRole);
    QPushButton *cancelButton
        = alert.addButton(MoreUI::localized(QStringLiteral("key_cancel")), QMessageBox::ActionRole);
    alert.setDefaultButton(confirmButton);
    alert.setEscapeButton(cancelButton);
    if (sound)
        sound();
    if (parent && !parent->window()->isActiveWindow())
        parent->window()->activateWindow();
    alert.exec();
    return alert.clickedButton() == confirmButton;
}

void ConfirmationAlert::playAlertSound()
{
    AudioPlayer::shared().play(QStringLiteral("Click2"), AudioPlayer::soundExtension(), 1.0f);
}

} // namespace Tavelune
