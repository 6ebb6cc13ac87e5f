/*
 * Routes a published sheet value to its presentation. The subscription calls update(), which sets
 * the backdrop, opens or closes the fixed dialog kept here, and then lets the ResizableSheetHost
 * compare the value for itself. A dismissed fixed dialog writes none into the value, which comes
 * back through the same subscription.
 */
#include "MoreUI/Helpers/SheetCust.h"

#include "MoreUI/Helpers/ResizableSheetHost.h"
#include "MoreUI/Helpers/SheetBackdrop.h"

#include <QVBoxLayout>

namespace MoreUI {

SheetCust::SheetCust(QWidget *content, Vodoziriru::Published<SheetDialogType> &sheet)
    : QObject(content)
    , m_content(content)
    , m_sheet(sheet)
    , m_backdrop(new SheetBackdrop(content))
    , m_resizable(new ResizableSheetHost(content, sheet))
{
    // Subscribed last, since update() uses the backdrop and the resizable host.
    m_subscription = sheet.sink([this](const SheetDialogType &value) { update(value); });
}

SheetCust::~SheetCust()
{
    // Ends the updates before the dialog is let go.
    m_subscription.reset();
    if (m_fixed) {
        m_fixed->disconnect(this);
        m_fixed->deleteLater();
    }
}

QDialog *SheetCust::resizableSheet() const
{
    return m_resizable->sheetWindow();
}

bool SheetCust::isResizablePending() const
{
    return m_resizable->isPending();
}

QWidget *SheetCust::backdrop() const
{
    return m_backdrop;
}

void SheetCust::update(const SheetDialogType &value)
{
    // A shown value under hidden content leaves the backdrop as it was.
    if (value.isShown() && m_content && m_content->isVisible())
        m_backdrop->cover();
    else if (!value.isShown())
        m_backdrop->uncover();
    if (value.kind() == SheetDialogType::Kind::view)
        showFixed(value);
    else
        closeFixed();
    m_resizable->update();
}

void SheetCust::showFixed(const SheetDialogType &value)
{
    if (!m_content)
        return;
    if (!m_fixed) {
        m_fixed = new QDialog(m_content->window(), Qt::Sheet);
        m_fixed->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(m_fixed);
        layout->setContentsMargins(0, 0, 0, 0);
        // Ties the dialog's size to the size hint of its view.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // A dismissal leaves a value that has already moved on to a
        // resizable sheet in place.
        connect(m_fixed, &QDialog::finished, this, [this] {
            QDialog *ended = m_fixed;
            // Emptied before the value is written, so the update this causes finds no dialog left
            // to close.
            m_fixed = nullptr;
            ended->deleteLater();
            if (!m_sheet.get().isResizable())
                m_sheet = SheetDialogType::none();
        });
    }
    QLayout *layout = m_fixed->layout();
    // An open dialog is reused with a new view; taking an item out does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(value.asView());
    m_fixed->open();
}

void SheetCust::closeFixed()
{
    if (!m_fixed)
        return;
    QDialog *closing = m_fixed;
    m_fixed = nullptr;
    // Disconnected before done(), otherwise the finished handler could write none over the newer
    // value that led here.
    closing->disconnect(this);
    closing->done(QDialog::Rejected);
    closing->deleteLater();
}

SheetCust *sheetCust(QWidget *content, Vodoziriru::Published<SheetDialogType> &sheet)
{
    return new SheetCust(content, sheet);
}

} // namespace MoreUI
