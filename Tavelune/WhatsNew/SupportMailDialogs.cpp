/*
 * Runs the modal dialogs of a support request: one asks whether the diagnostic report goes along,
 * the other offers the finished message for copying or saving. Both take their parent from
 * parentWindow() and float above other windows when there is none. Each runs its own event loop
 * with exec(), so the caller waits until the user has answered. The pressed button is kept and
 * looked at after the loop ends; only the address is copied while the fallback dialog is still
 * open.
 */
#include "Tavelune/WhatsNew/SupportMailDialogs.h"

#include "Tavelune/About/AppLinks.h"
#include "Tavelune/Shell/AppDelegate.h"

#include "MoreUI/Helpers/AccessibleAnnouncer.h"
#include "MoreUI/Helpers/AccessibleDialog.h"
#include "MoreUI/Helpers/MessageBoxWidth.h"
#include "MoreUI/Localization/Localized.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace Tavelune::SupportMailDialogs {
namespace {

QString mailText(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// Without a parent the dialog must not hide behind the window it came from.
void placeAlone(QWidget &dialog, QWidget *parent)
{
    // Has to happen before exec(): changing window flags hides a window that is already on screen.
    if (!parent)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Cancelling the file dialog counts as success, because the caller answers false with a warning
// that saving failed.
bool saveMessage(QWidget *parent, const QString &message)
{
    const QString path = QFileDialog::getSaveFileName(parent, mailText("support_fallback_save"),
        QDir::home().filePath(QStringLiteral("Tavelune support message.txt")),
        QStringLiteral("Text (*.txt)"));
    return path.isEmpty() || writeMessageFile(path, message);
}

} // namespace

bool writeMessageFile(const QString &path, const QString &message)
{
    QSaveFile file(path);
    const QByteArray bytes = message.toUtf8();
    // The chain stops at the first failure, and without commit() QSaveFile drops its temporary
    // file, leaving an existing file at `path` as it was. The length is compared in bytes, not
    // characters: "é" is one QChar but two bytes in UTF-8.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Worked out anew on each call. Once a dialog runs, activeModalWidget() is set and the answer
// turns to null, so callers fetch the parent before exec() and keep it.
QWidget *parentWindow()
{
    AppDelegate *delegate = AppDelegate::shared();
    if (!delegate)
        return nullptr;
    QWidget *main = delegate->mainWnd();
    QWidget *prelude = delegate->preludeWindow();
    if (!main || !main->isVisible() || QApplication::activeModalWidget() || (prelude && prelude->isVisible()))
        return nullptr;
    return main;
}

// Both answers have AcceptRole, so the role cannot tell them apart and the clicked button is
// compared instead. Leaving the box with Escape falls through to `cancel`.
SupportMail::ReportAnswer askAttachReport()
{
    QWidget *parent = parentWindow();
    QMessageBox box(QMessageBox::Question, mailText("alert_diagnostic_title"),
        mailText("alert_diagnostic_title"), QMessageBox::NoButton, parent);
    // With the default format Qt guesses, and text that looks like markup would be rendered as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(mailText("alert_diagnostic_body"));
    QPushButton *withReport = box.addButton(mailText("alert_diagnostic_add_report"), QMessageBox::AcceptRole);
    QPushButton *plain = box.addButton(mailText("alert_diagnostic_plain_email"), QMessageBox::AcceptRole);
    box.addButton(mailText("key_cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(withReport);
    MoreUI::fitMessageBoxWidth(box);
    MoreUI::makeAccessibleMessageBox(box);
    placeAlone(box, parent);
    box.exec();
    if (box.clickedButton() == withReport)
        return SupportMail::ReportAnswer::withReport;
    if (box.clickedButton() == plain)
        return SupportMail::ReportAnswer::withoutReport;
    return SupportMail::ReportAnswer::cancel;
}

void showNoMailFallback(const QUrl &link, const QString &titleKey)
{
    const QString message = SupportMail::plainMessage(link);
    // The link carries the address as its path, the way mailto URLs do; a link without one falls
    // back to the program's own support address.
    QString address = link.path();
    if (address.isEmpty())
        address = AppLinks::supportAddress();

    QWidget *parent = parentWindow();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SupportFallbackDialog"));
    dialog.setWindowTitle(MoreUI::localized(titleKey));
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLabel(MoreUI::localized(titleKey));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *body = new QLabel(mailText("support_fallback_body"));
    body->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(body);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new QLabel(mailText("support_fallback_sendto")));
    auto *addressLabel = new QLabel(address);
    // Text from the link is shown letter for letter, never as rich text.
    addressLabel->setTextFormat(Qt::PlainText);
    addressLabel->setFont(bold);
    addressLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(addressLabel);
    auto *copyAddress = new QPushButton(mailText("support_fallback_copy_address"));
    // With `dialog` as context the connection ends when the dialog does, so the captured reference
    // cannot outlive it.
    QObject::connect(copyAddress, &QPushButton::clicked, &dialog, [address, &dialog] {
        QGuiApplication::clipboard()->setText(address);
        MoreUI::announceIn(dialog, mailText("support_fallback_copied"));
    });
    row->addWidget(copyAddress);
    row->addStretch();
    layout->addLayout(row);

    auto *text = new QPlainTextEdit(message);
    text->setReadOnly(true);
    text->setAccessibleName(mailText("support_fallback_message_a11y"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(11);
    text->setFont(mono);
    text->document()->setDocumentMargin(6);
    // A long message scrolls inside this box instead of growing the dialog.
    text->setFixedSize(480, 220);
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox;
    QPushButton *copy = buttons->addButton(mailText("support_fallback_copy"), QDialogButtonBox::AcceptRole);
    QPushButton *save = buttons->addButton(mailText("support_fallback_save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(mailText("key_cancel"), QDialogButtonBox::RejectRole);
    MoreUI::makeAccessibleButtonRow(*buttons);
    QPushButton *chosen = nullptr;
    // Copy and Save share AcceptRole, so accepted() could not tell which was pressed; `chosen`
    // can. It stays null when the dialog ends without a button click, and then neither branch
    // after exec() runs. Capturing locals by reference works because exec() returns before they
    // go.
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *button) {
        chosen = qobject_cast<QPushButton *>(button);
        dialog.done(chosen == copy || chosen == save ? QDialog::Accepted : QDialog::Rejected);
    });
    layout->addWidget(buttons);
    // Focus starts on a button that leaves the dialog open.
    copyAddress->setFocus();
    placeAlone(dialog, parent);
    dialog.exec();

    if (chosen == copy) {
        QGuiApplication::clipboard()->setText(message);
        // The dialog is gone: told in the program's window the focus went back to.
        if (QWidget *back = parent ? parent : QApplication::activeWindow())
            MoreUI::announceIn(*back, mailText("support_fallback_copied"));
    } else if (chosen == save && !saveMessage(parent, message)) {
        QMessageBox failed(QMessageBox::Warning, mailText("support_fallback_save_failed"),
            mailText("support_fallback_save_failed"), QMessageBox::Ok, parent);
        failed.setTextFormat(Qt::PlainText);
        MoreUI::makeAccessibleMessageBox(failed);
        failed.exec();
    }
}

} // namespace Tavelune::SupportMailDialogs
