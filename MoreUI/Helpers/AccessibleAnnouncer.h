#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace MoreUI {

// Speaks a short text through assistive technologies, for a change that moves
// no focus (a page turned, a day picked). Qt 6.4 has no announcement event and
// its AT-SPI bridge drops the Alert event; what screen readers on this version
// speak is a notification coming into view. So the announcer keeps an empty,
// unfocusable element with the notification role in the host's window, gives
// it the text as its name and reports it shown.
class AccessibleAnnouncer final
{
public:
    explicit AccessibleAnnouncer(QWidget &host);
    ~AccessibleAnnouncer();
    AccessibleAnnouncer(const AccessibleAnnouncer &) = delete;
    AccessibleAnnouncer &operator=(const AccessibleAnnouncer &) = delete;

    void announce(const QString &text);
    // The last text announced.
    QString text() const;

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_element; // made in the host's window at the first announcement
};

// The same for a one-off message (a copy made, an edit undone) in the window
// of `widget`, through an element the window keeps for its life.
void announceIn(QWidget &widget, const QString &text);

} // namespace MoreUI
