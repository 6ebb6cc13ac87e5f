/*
 * Puts a confirmation between a click and its action. The click leads to present(), which builds a
 * new message box each time and opens it without blocking, so the outcome arrives through signals.
 * The members pointing to the box and its buttons are guarded pointers, because the box deletes
 * itself on closing.
 */
#include "MoreUI/Controls/ButtonConfirm.h"

#include "MoreUI/Helpers/AccessibleDialog.h"
#include "MoreUI/Helpers/MessageBoxWidth.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace MoreUI {

ButtonConfirm::ButtonConfirm(LocalizedStringKey dialogTitle, std::optional<LocalizedStringKey> message,
    LocalizedStringKey btnOkTitle, LocalizedStringKey btnCancelTitle, std::optional<ButtonRole> btnOkRole,
    std::function<void()> action, QWidget *label, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(std::move(dialogTitle))
    , m_message(std::move(message))
    , m_confirmTitle(std::move(btnOkTitle))
    , m_cancelTitle(std::move(btnCancelTitle))
    , m_confirmRole(btnOkRole)
    , m_action(std::move(action))
    , m_label(label)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    // The content is only the button's face: clicks on it press the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, &ButtonConfirm::present);
}

QSize ButtonConfirm::sizeHint() const
{
    return m_label->sizeHint();
}

void ButtonConfirm::paintEvent(QPaintEvent *)
{
    // A plain button: its face is the caller's content alone.
}

void ButtonConfirm::present()
{
    // One dialog at a time: a further click while it is open changes nothing.
    if (m_dialog)
        return;
    // The box belongs to the window, not to this button, and is modal for that window only.
    auto *box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(m_title.localized());
    box->setTextFormat(Qt::PlainText);
    box->setText(m_title.localized());
    // The informative text has no plain-text switch of its own.
    if (m_message)
        box->setInformativeText(Qt::convertFromPlainText(m_message->localized()));
    const bool destructive = m_confirmRole == ButtonRole::destructive;
    // With no role given both comparisons fail and the button gets the accept role.
    const QMessageBox::ButtonRole confirmRole = destructive ? QMessageBox::DestructiveRole
        : m_confirmRole == ButtonRole::cancel                ? QMessageBox::RejectRole
                                                             : QMessageBox::AcceptRole;
    QPushButton *confirm = box->addButton(m_confirmTitle.localized(), confirmRole);
    QPushButton *cancel = box->addButton(m_cancelTitle.localized(), QMessageBox::RejectRole);
    if (destructive) {
        QPalette palette = confirm->palette();
        palette.setColor(QPalette::ButtonText, SystemColors::red());
        confirm->setPalette(palette);
    }
    // A destructive action is never the one Return picks.
    box->setDefaultButton(destructive ? cancel : confirm);
    // Named explicitly because the confirm button may have the reject role as well, so the role
    // alone would not single out the button for Escape.
    box->setEscapeButton(cancel);
    fitMessageBoxWidth(*box);
    makeAccessibleMessageBox(*box);
    connect(box, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton *chosen) {
        // Compares the button, not its role, so the action also runs for a confirm button with the
        // reject or destructive role. An empty action is allowed and just closes the dialog.
        if (chosen == confirm && m_action)
            m_action();
    });
    // Cleared on finishing, without waiting for the box to be deleted, so the next click can open
    // a new one. Having this button as context drops both connections if it is destroyed while the
    // box is open.
    connect(box, &QDialog::finished, this, [this] { m_dialog = nullptr; });
    m_dialog = box;
    m_confirm = confirm;
    m_cancel = cancel;
    // Returns at once, so everything the dialog needs must be connected and stored before it.
    box->open();
}

} // namespace MoreUI
