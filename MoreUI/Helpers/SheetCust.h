#pragma once

#include "MoreUI/Helpers/SheetDialogType.h"

#include "Vodoziriru/Flow/Published.h"

#include <QDialog>
#include <QPointer>

namespace MoreUI {

class ResizableSheetHost;
class SheetBackdrop;

// Presents the sheet a window's content is bound to: while the value is
// not none the content is blurred and dimmed; a fixed sheet is a window-modal
// sheet dialog sized to its view; a resizable one goes through
// ResizableSheetHost. Every dismissal, by the user or the system, writes
// none back into the value. The value must outlive the content.
class SheetCust final : public QObject
{
    Q_OBJECT
public:
    SheetCust(QWidget *content, Vodoziriru::Published<SheetDialogType> &sheet);
    ~SheetCust() override;

    QDialog *fixedSheet() const { return m_fixed; }
    QDialog *resizableSheet() const;
    bool isResizablePending() const;
    QWidget *backdrop() const;

private:
    void update(const SheetDialogType &value);
    void showFixed(const SheetDialogType &value);
    void closeFixed();

    QPointer<QWidget> m_content;
    Vodoziriru::Published<SheetDialogType> &m_sheet;
    SheetBackdrop *m_backdrop;
    ResizableSheetHost *m_resizable;
    QPointer<QDialog> m_fixed;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

// Applies the sheets to `content`; the presenter lives as long as it.
SheetCust *sheetCust(QWidget *content, Vodoziriru::Published<SheetDialogType> &sheet);

} // namespace MoreUI
