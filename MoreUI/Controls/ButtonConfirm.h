#pragma once

#include "MoreUI/Localization/Localized.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>


namespace MoreUI {

// What a dialog button does to the caller's data, which decides its look.
enum class ButtonRole { destructive, cancel };

// A plain button with the caller's content that does not act at once: a
// click opens a confirmation dialog with the title, the optional message, a
// confirm button and a cancel button, and only the confirm button runs the
// action. Cancelling, Escape or closing the dialog run nothing. The texts
// are string-table keys, looked up each time the dialog opens.
class ButtonConfirm final : public QAbstractButton
{
    Q_OBJECT
public:
    ButtonConfirm(LocalizedStringKey dialogTitle, std::optional<LocalizedStringKey> message,
        LocalizedStringKey btnOkTitle, LocalizedStringKey btnCancelTitle, std::optional<ButtonRole> btnOkRole,
        std::function<void()> action, QWidget *label, QWidget *parent = nullptr);

    bool isPresented() const { return m_dialog != nullptr; }
    // The open dialog, or null.
    QMessageBox *dialog() const { return m_dialog; }
    QAbstractButton *confirmButton() const { return m_confirm; }
    QAbstractButton *cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void present();

    LocalizedStringKey m_title;
    std::optional<LocalizedStringKey> m_message;
    LocalizedStringKey m_confirmTitle;
    LocalizedStringKey m_cancelTitle;
    std::optional<ButtonRole> m_confirmRole;
    std::function<void()> m_action;
    QWidget *m_label;
    QPointer<QMessageBox> m_dialog;
    QPointer<QAbstractButton> m_confirm;
    QPointer<QAbstractButton> m_cancel;
};

} // namespace MoreUI
