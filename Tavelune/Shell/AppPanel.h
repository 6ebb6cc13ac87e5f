#pragma once

#include "Tavelune/Projects/UndoManagerProvider.h"

#include <QPointer>
#include <QWidget>

namespace Tavelune {

// The borderless panel the main window and the notification panel are made of.
// Closing it only hides it: the object stays with the delegate and is shown
// again by the next request. Closing the main panel also ends its shown and
// alarm state; closing any other panel leaves the main panel alone. The main
// panel offers the statistics model's undo manager to the Edit menu.
class AppPanel final : public QWidget, public UndoManagerProvider
{
    Q_OBJECT
public:
    explicit AppPanel(QWidget *parent = nullptr);

    UndoManager *undoManager() override { return m_undoManager; }
    void setUndoManager(UndoManager *manager) { m_undoManager = manager; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<UndoManager> m_undoManager;
};

} // namespace Tavelune
