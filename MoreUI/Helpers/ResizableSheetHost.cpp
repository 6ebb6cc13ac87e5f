/*
 * Keeps a dialog in step with a published sheet value. update() compares the value with the
 * present state and queues the work with zero timers: present() builds the dialog, refresh()
 * replaces its content, and a value that is no longer resizable closes it. A dialog that finishes
 * by itself reaches end(), which writes none back. The queued methods read the value again, since
 * it may have changed in between.
 */
#include "MoreUI/Helpers/ResizableSheetHost.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace MoreUI {

namespace {

// Rounds up so that a fractional minimum is never undercut: 320.2 becomes 321.
QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

} // namespace

ResizableSheetHost::ResizableSheetHost(QWidget *host, Vodoziriru::Published<SheetDialogType> &sheet)
    : QObject(host)
    , m_host(host)
    , m_sheet(sheet)
{
    host->installEventFilter(this);
}

ResizableSheetHost::~ResizableSheetHost()
{
    if (!m_sheetWindow)
        return;
    // The host goes with its window: end the sheet and tell the owner.
    QDialog *open = m_sheetWindow;
    // The members are cleared and the signal disconnected before done(), so that finished does not
    // call end() on an object being destroyed.
    clear();
    open->disconnect(this);
    open->done(QDialog::Rejected);
    open->deleteLater();
    if (m_sheet.get().isResizable())
        m_sheet = SheetDialogType::none();
}

bool ResizableSheetHost::eventFilter(QObject *watched, QEvent *event)
{
    // The host entering a shown window repeats the last update.
    if (watched == m_host && event->type() == QEvent::Show)
        update();
    return false;
}

void ResizableSheetHost::clear()
{
    m_sheetWindow = nullptr;
    m_presentedOn = nullptr;
    m_content = nullptr;
}

void ResizableSheetHost::update()
{
    const SheetDialogType &value = m_sheet.get();
    if (!value.isResizable()) {
        if (!m_sheetWindow || !m_presentedOn)
            return;
        // The members are emptied now and the dialog closes later; the guarded pointer covers its
        // deletion in the meantime.
        QPointer<QDialog> former = m_sheetWindow.data();
        clear();
        QTimer::singleShot(0, this, [former] {
            if (former) {
                former->done(QDialog::Rejected);
                former->deleteLater();
            }
        });
        return;
    }
    if (!m_content) {
        // A hidden host presents nothing now; its next Show event calls update() again.
        if (m_pending || !m_host || !m_host->isVisible())
            return;
        m_pending = true;
        QTimer::singleShot(0, this, &ResizableSheetHost::present);
        return;
    }
    QTimer::singleShot(0, this, &ResizableSheetHost::refresh);
}

void ResizableSheetHost::present()
{
    m_pending = false;
    const SheetDialogType value = m_sheet.get();
    // Repeats the checks of update(), because the host may have been hidden or the value changed
    // since the timer was set.
    if (!value.isResizable() || m_content || !m_host || !m_host->isVisible())
        return;
    QWidget *window = m_host->window();
    const QSizeF minimum = value.minSize();
    auto *dialog = new QDialog(window, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must be set before setContent(), which adds the view to this window's layout.
    m_sheetWindow = dialog;
    m_presentedOn = window;
    setContent(value.asView());
    dialog->setMinimumSize(ceilSize(minimum));
    // Opens at 600 x 500 or larger where the minimum asks for it: a minimum of 700 x 400 opens at
    // 700 x 500.
    dialog->resize(ceilSize(QSizeF(std::max(600.0, minimum.width()), std::max(500.0, minimum.height()))));
    connect(dialog, &QDialog::finished, this, [this, dialog] { end(dialog); });
    dialog->open();
}

void ResizableSheetHost::end(QDialog *ended)
{
    // The dialog ending may be one that update() has already let go, in which case the current
    // members must stay.
    if (m_sheetWindow == ended)
        clear();
    ended->deleteLater();
    if (m_sheet.get().isResizable())
        m_sheet = SheetDialogType::none();
}

void ResizableSheetHost::setContent(QWidget *content)
{
    // The old view is deleted first, so the layout holds one view at a time. The sheet window must
    // exist.
    delete m_content;
    m_content = content;
    m_sheetWindow->layout()->addWidget(content);
}

void ResizableSheetHost::refresh()
{
    const SheetDialogType value = m_sheet.get();
    if (!m_sheetWindow || !value.isResizable())
        return;
    setContent(value.asView());
    const QSize minimum = ceilSize(value.minSize());
    m_sheetWindow->setMinimumSize(minimum);
    const QSize current = m_sheetWindow->size();
    // The window only grows here, so a larger size chosen by the user survives a refresh.
    if (current.width() < minimum.width() || current.height() < minimum.height())
        m_sheetWindow->resize(current.expandedTo(minimum));
}

} // namespace MoreUI
