#pragma once

#include "MoreUI/ContextMenu/ContextMenuCustRow.h"

class QAbstractButton;

namespace MoreUI {

// Makes any button a menu row: the menu panel puts every button of its
// content into one. The button keeps drawing its label, in the row's text
// colour; the row draws the highlight, and a click or keyboard activation
// clicks the button and then closes the menu.
struct ContextMenuCustRowStyle
{
    class RowBody;
};

class ContextMenuCustRowStyle::RowBody final : public ContextMenuCustRow
{
    Q_OBJECT
public:
    // Takes ownership of `button`.
    explicit RowBody(QAbstractButton *button, QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    // Disabling the button disables the row.
    bool isRowEnabled() const override;

    QSize sizeHint() const override;

protected:
    void registerWithLevel(ContextMenuCustLevel &level) override;
    void clicked() override;
    void lookChanged() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_button;
};

} // namespace MoreUI
