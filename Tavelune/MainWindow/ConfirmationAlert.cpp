#include "Tavelune/MainWindow/ConfirmationAlert.h"

#include "Tavelune/Timer/AudioPlayer.h"

#include "MoreUI/Helpers/AccessibleDialog.h"
#include "MoreUI/Helpers/MessageBoxWidth.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

namespace Tavelune {

bool ConfirmationAlert::confirm(QWidget *parent, const QString &message, const QString &confirmTitle,
    const Sound &sound, const QString &informativeText, Role role)
{
    QMessageBox alert(parent);
    alert.setObjectName(QStringLiteral("confirmationAlert"));
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(message);
    // The text format does not reach the informative text: as rich text made
    // from the plain text, markup in it shows as written.
    if (!informativeText.isEmpty())
        alert.setInformativeText(Qt::convertFromPlainText(informativeText, Qt::WhiteSpaceNormal));
    alert.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Both in one role keeps the order they are added in, whatever the platform's button layout.
    QPushButton *confirmButton = alert.addButton(confirmTitle, QMessageBox::ActionRole);
    QPushButton *cancelButton
        = alert.addButton(MoreUI::localized(QStringLiteral("key_cancel")), QMessageBox::ActionRole);
    if (role == Role::destructive) {
        QPalette colours = confirmButton->palette();
        colours.setColor(QPalette::ButtonText, MoreUI::SystemColors::red());
        confirmButton->setPalette(colours);
    }
    // The change is made by a deliberate choice only: Return keeps things as they are.
    alert.setDefaultButton(cancelButton);
    alert.setEscapeButton(cancelButton);
    MoreUI::fitMessageBoxWidth(alert);
    MoreUI::makeAccessibleMessageBox(alert);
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
