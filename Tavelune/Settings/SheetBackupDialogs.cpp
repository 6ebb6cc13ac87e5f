/*
 * Opens message boxes and file panels without blocking: each is created on the heap, shown, and
 * answers later through the callback it was given, then deletes itself. Both paths first ask for
 * the window to attach to, and that one result sets the parent as well as the modality. Answers
 * travel back as a button index or as an optional path, so callers handle no Qt dialog types.
 */
#include "Tavelune/Settings/SheetBackupDialogs.h"

#include "MoreUI/Helpers/AccessibleDialog.h"
#include "MoreUI/Helpers/MessageBoxWidth.h"
#include "Vodoziriru/System/MacOsDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>

namespace Tavelune {

SheetBackupDialogs::SheetBackupDialogs(QWidget *host)
    : m_host(host)
{ }

// The guarded pointer turns null when the host widget is destroyed, and a hidden window counts as
// none.
QWidget *SheetBackupDialogs::sheetWindow() const
{
    if (!m_host)
        return nullptr;
    QWidget *window = m_host->window();
    return window->isVisible() ? window : nullptr;
}

void SheetBackupDialogs::showAlert(const BackupAlert &alert, std::function<void(int)> answered)
{
    QWidget *sheet = sheetWindow();
    auto *box = new QMessageBox(sheet);
    box->setObjectName(QStringLiteral("backupAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(alert.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.title);
    // The text format does not reach the informative text: file names in it
    // are escaped so that markup shows as written.
    box->setInformativeText(Qt::convertFromPlainText(alert.message, Qt::WhiteSpaceNormal));
    // One role for all keeps the order they are added in, whatever the platform's button layout.
    QList<QAbstractButton *> buttons;
    for (const QString &title : alert.buttons)
        buttons.append(box->addButton(title, QMessageBox::ActionRole));
    // first() and last() need a non-empty list. The escape button is named here because Qt finds
    // none by itself among several buttons of the action role.
    if (!buttons.isEmpty()) {
        box->setDefaultButton(static_cast<QPushButton *>(buttons.first()));
        box->setEscapeButton(buttons.last());
    }
    // The index follows the order of alert.buttons: with three titles, the last one or Escape
    // gives 2. A clicked button that is not in the list gives -1.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answered = std::move(answered)] {
        answered(int(buttons.indexOf(box->clickedButton())));
    });
    MoreUI::fitMessageBoxWidth(*box);
    MoreUI::makeAccessibleMessageBox(*box);
    // Modality has to be set before show(); on a visible window it has no effect until the window
    // is shown again.
    box->setWindowModality(sheet ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

void SheetBackupDialogs::presentPanel(
    const BackupPanel &request, std::function<void(std::optional<QString>)> chosen)
{
    QWidget *sheet = sheetWindow();
    auto *panel = new QFileDialog(sheet);
    panel->setObjectName(QStringLiteral("backupPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setMimeTypeFilters({ request.mimeType });
    if (request.kind == BackupPanel::Kind::save) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        Vodoziriru::MacOsDialogs::setUpSavePanel(
            *panel, request.title, QUrl::fromLocalFile(documents), request.suggestedName, {});
        panel->setLabelText(QFileDialog::Accept, request.prompt);
        // Completes a name typed without an extension: a suggested name ending in .json yields
        // "json".
        panel->setDefaultSuffix(QFileInfo(request.suggestedName).suffix());
    } else {
        Vodoziriru::MacOsDialogs::setUpOpenPanel(*panel, request.title,
            { Vodoziriru::MacOsDlgSettings::canChooseFiles }, QUrl(), request.prompt, false);
    }
    // Cancelling also answers, with no path, so the caller's callback is released either way.
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, chosen = std::move(chosen)](int result) {
        const QStringList files = panel->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            chosen(files.first());
        else
            chosen(std::nullopt);
    });
    panel->setWindowModality(sheet ? Qt::WindowModal : Qt::NonModal);
    panel->show();
}

} // namespace Tavelune
