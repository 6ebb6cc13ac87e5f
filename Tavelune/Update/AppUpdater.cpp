/*
 * Runs an update check the user asked for and shows its answer. The feed address and the running
 * version come from the main bundle; the checker works in the background and hands its outcome to
 * present(), which turns it into a message box. The box stays open without blocking, so a new
 * answer first closes the one still on screen.
 */
#include "Tavelune/Update/AppUpdater.h"

#include "MoreUI/Helpers/AccessibleDialog.h"
#include "MoreUI/Helpers/MessageBoxWidth.h"
#include "MoreUI/Localization/Localized.h"
#include "Tavelune/MainWindow/MainWindowController.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Update/UpdateFeedDelegate.h"
#include "Vodoziriru/System/Bundle.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QTextDocument>
#include <QPushButton>

namespace Tavelune {

namespace {

// Stays null until shared() is first called, which lets exists() answer without creating the
// updater.
AppUpdater *g_updater = nullptr;

} // namespace

AppUpdater::AppUpdater() = default;

AppUpdater &AppUpdater::shared()
{
    if (!g_updater)
        g_updater = new AppUpdater;
    return *g_updater;
}

bool AppUpdater::exists()
{
    return g_updater;
}

void AppUpdater::checkForUpdates()
{
    if (AppDelegate *delegate = AppDelegate::shared()) {
        if (QWidget *panel = delegate->mainWnd(); panel && WindowSpaces::level(*panel) == WindowSpaces::floatingLevel)
            delegate->mainWindowController().hideMainWindow();
    }
    const Vodoziriru::Bundle &bundle = Vodoziriru::Bundle::main();
    // Capturing a bare `this` holds because the checker is a member and its pending work is tied
    // to its own lifetime, so the callback cannot run after the updater is gone.
    m_checker.check(UpdateFeedDelegate::feedURLString(bundle), bundle.appVersionLong(),
        [this](const UpdateChecker::Outcome &outcome) { present(outcome); });
}

void AppUpdater::present(const UpdateChecker::Outcome &outcome)
{
    // m_answer turns null by itself once a closed box is deleted, so this reaches only a box that
    // still exists.
    if (m_answer)
        m_answer->close();
    auto *box = new QMessageBox;
    // The box has no parent to delete it, so closing it is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(Vodoziriru::Bundle::main().appName());
    using Kind = UpdateChecker::Outcome::Kind;
    const QString current = Vodoziriru::Bundle::main().appVersionLong();
    // Cases that add no button still get one: QMessageBox supplies an OK button when none was set.
    switch (outcome.kind) {
    case Kind::notConfigured:
        box->setIcon(QMessageBox::Information);
        box->setText(MoreUI::localized(QStringLiteral("update_not_configured")));
        break;
    case Kind::upToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(MoreUI::localized(QStringLiteral("update_up_to_date_title")));
        box->setInformativeText(MoreUI::localized(QStringLiteral("update_up_to_date.%@"), current));
        break;
    case Kind::available: {
        box->setIcon(QMessageBox::Information);
        box->setText(MoreUI::localized(QStringLiteral("update_available_title")));
        // The version and the error come from the feed and the network: text, never markup.
        box->setInformativeText(Qt::convertFromPlainText(
            MoreUI::localized(QStringLiteral("update_available.%@.%@"), outcome.newest.displayVersion, current),
            Qt::WhiteSpaceNormal));
        // A link that was missing or refused while reading the feed is an empty, invalid URL, and
        // the box then offers only the "later" button.
        if (outcome.newest.downloadPage.isValid()) {
            QPushButton *open = box->addButton(
                MoreUI::localized(QStringLiteral("update_open_download_page")), QMessageBox::AcceptRole);
            // Copied because `outcome` is only a reference, while the click can come long after
            // this call has returned.
            const QUrl page = outcome.newest.downloadPage;
            connect(open, &QPushButton::clicked, box, [page] { QDesktopServices::openUrl(page); });
        }
        box->addButton(MoreUI::localized(QStringLiteral("update_later")), QMessageBox::RejectRole);
        break;
    }
    case Kind::failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(MoreUI::localized(QStringLiteral("update_failed_title")));
        box->setInformativeText(Qt::convertFromPlainText(outcome.error, Qt::WhiteSpaceNormal));
        break;
    }
    MoreUI::fitMessageBoxWidth(*box);
    MoreUI::makeAccessibleMessageBox(*box);
    m_answer = box;
    // open() returns at once, unlike exec(), so m_answer is set beforehand and the caller's event
    // loop goes on.
    box->open();
}

} // namespace Tavelune
