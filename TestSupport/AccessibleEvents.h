#pragma once

#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAccessible>
#include <QString>

#include <vector>

namespace TestSupport {

// What assistive technologies are told while it lives, through the program's
// notices (offscreen, Qt's own update handler hears nothing): each event's
// type, role and then current name. One at a time.
class AccessibleEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
    };

    AccessibleEvents()
    {
        MoreUI::setAccessibleNoticeObserver([this](QAccessibleEvent &event) { record(event); });
    }
    ~AccessibleEvents() { MoreUI::setAccessibleNoticeObserver({}); }
    AccessibleEvents(const AccessibleEvents &) = delete;
    AccessibleEvents &operator=(const AccessibleEvents &) = delete;

    const std::vector<Event> &events() const { return m_events; }
    void clear() { m_events.clear(); }

    // The names of the events of one type, in order.
    QStringList names(QAccessible::Event type) const
    {
        QStringList found;
        for (const Event &e : m_events)
            if (e.type == type)
                found << e.name;
        return found;
    }

private:
    void record(QAccessibleEvent &event)
    {
        if (QAccessibleInterface *iface = event.accessibleInterface())
            m_events.push_back({ event.type(), iface->role(), iface->text(QAccessible::Name) });
    }

    std::vector<Event> m_events;
};

} // namespace TestSupport
