#pragma once

#include <QWidget>

namespace Tavelune {

// The borderless panel the main window and the notification panel are made of.
// Closing it only hides it: the object stays with the delegate and is shown
// again by the next request. Closing the main panel also ends its shown and
// alarm state; closing any other panel leaves the main panel alone.
class AppPanel final : public QWidget
{
    Q_OBJECT
public:
    explicit AppPanel(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Tavelune
