#include "MoreUI/Helpers/AccessibleAnnouncer.h"

#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

namespace MoreUI {

namespace {

// The element that speaks: nothing to see, nothing to click or focus. It is
// shown from its announcement until its window hides: a window shown again
// would show it again to assistive technologies, which would read an old
// announcement as a new one.
class AnnouncementElement final : public QWidget
{
public:
    explicit AnnouncementElement(QWidget *window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("accessibleAnnouncement"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 1, 1);
        hide();
        window->installEventFilter(this);
    }

    QString text;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide)
            hide();
        return false;
    }
};

class AnnouncementAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(AnnouncementElement *element)
        : QAccessibleWidget(element, QAccessible::Notification)
    { }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<AnnouncementElement *>(widget())->text : QString();
    }
};

QAccessibleInterface *announcementFactory(const QString &, QObject *object)
{
    // Made before the element is: a class name test sees the finished object.
    if (object && object->objectName() == QLatin1String("accessibleAnnouncement"))
        if (auto *element = dynamic_cast<AnnouncementElement *>(object))
            return new AnnouncementAccessible(element);
    return nullptr;
}

void installAnnouncementFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

void tell(AnnouncementElement &element, const QString &text)
{
    element.text = text;
    if (element.isHidden()) {
        // Told below, once.
        const AccessibleQuiet quiet;
        element.show();
    }
    QAccessibleEvent renamed(&element, QAccessible::NameChanged);
    tellAccessibility(renamed);
    QAccessibleEvent shown(&element, QAccessible::ObjectShow);
    tellAccessibility(shown);
}

constexpr const char *windowElementProperty = "_moreui_windowAnnouncement";

} // namespace

AccessibleAnnouncer::AccessibleAnnouncer(QWidget &host)
    : m_host(&host)
{
    installAnnouncementFactory();
}

AccessibleAnnouncer::~AccessibleAnnouncer()
{
    delete m_element.data();
}

void AccessibleAnnouncer::announce(const QString &text)
{
    if (!m_host || text.isEmpty())
        return;
    QWidget *window = m_host->window();
    if (!m_element || m_element->parentWidget() != window) {
        delete m_element.data();
        m_element = new AnnouncementElement(window);
    }
    tell(*static_cast<AnnouncementElement *>(m_element.data()), text);
}

void announceIn(QWidget &widget, const QString &text)
{
    if (text.isEmpty())
        return;
    installAnnouncementFactory();
    QWidget *window = widget.window();
    AnnouncementElement *element = nullptr;
    // The element has no meta-object of its own: it is found by its name and mark.
    for (QWidget *child :
        window->findChildren<QWidget *>(QStringLiteral("accessibleAnnouncement"), Qt::FindDirectChildrenOnly))
        if (child->property(windowElementProperty).toBool())
            element = static_cast<AnnouncementElement *>(child);
    if (!element) {
        element = new AnnouncementElement(window);
        element->setProperty(windowElementProperty, true);
    }
    tell(*element, text);
}

QString AccessibleAnnouncer::text() const
{
    return m_element ? static_cast<AnnouncementElement *>(m_element.data())->text : QString();
}

} // namespace MoreUI
