#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace MoreUI {

// Calls a handler on every double click anywhere over a shown view, its
// children included; a third click of a triple click does not count again.
// The click goes on to the widgets beneath as usual.
class DoubleClickListener final : public QObject
{
    Q_OBJECT
public:
    DoubleClickListener(QWidget *view, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    std::function<void()> m_handler;
};

// The listener as one call; it lives as long as the view.
DoubleClickListener *onDoubleClick(QWidget *view, std::function<void()> handler);

} // namespace MoreUI
