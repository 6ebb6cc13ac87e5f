#pragma once

#include "MoreUI/Helpers/SheetDialogType.h"

#include "Vodoziriru/Flow/Published.h"

#include <QDialog>
#include <QPointer>

namespace MoreUI {

// Shows a resizable sheet value as a titled, resizable window sheet on the
// host's window (no close or minimise buttons), never smaller than its
// minimum size. Presenting, ending and refreshing wait for the next turn of
// the event loop. At most one presentation is pending: updates that come
// meanwhile are read when it runs. Ending the sheet from outside writes none
// into the value; so does destroying the host while a sheet is open.
class ResizableSheetHost final : public QObject
{
    Q_OBJECT
public:
    ResizableSheetHost(QWidget *host, Vodoziriru::Published<SheetDialogType> &sheet);
    ~ResizableSheetHost() override;

    void update();

    QDialog *sheetWindow() const { return m_sheetWindow; }
    bool isPending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void present();
    void end(QDialog *ended);
    void refresh();
    void setContent(QWidget *content);
    void clear();

    QPointer<QWidget> m_host;
    Vodoziriru::Published<SheetDialogType> &m_sheet;
    QPointer<QWidget> m_presentedOn;
    QPointer<QDialog> m_sheetWindow;
    QPointer<QWidget> m_content; // the shown view; its presence marks a shown sheet
    bool m_pending = false;
};

} // namespace MoreUI
