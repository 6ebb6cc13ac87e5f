/*
 * Gives the painted parts of a custom-drawn widget their own nodes in Qt's accessibility tree. The
 * installed factory builds a ParentInterface for a widget that also derives from
 * StatsAccessibleElements, and that interface makes its ElementInterface objects when a child is
 * first asked for. An ElementInterface keeps an index and reads the element's data from the widget
 * at each query. Paint events drive the other direction: they make the parent compare names with
 * those last told and send the differences. installFactory() has to run before Qt asks for such a
 * widget's interface.
 */
#include "Tavelune/StatsPanel/StatsAccessibleElements.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/AccessibleValueText.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Tavelune {

namespace {

class ElementInterface;
class ParentInterface;

// Every repaint of the widget shows its elements as they are now: the watch
// then tells assistive technologies which of them now read differently.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(ParentInterface *parent)
        : m_parent(parent)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ParentInterface *m_parent;
};

// The widget's interface: its children are its painted elements.
class ParentInterface final : public QAccessibleWidget
{
public:
    ParentInterface(QWidget *widget, StatsAccessibleElements *elements)
        : QAccessibleWidget(widget, QAccessible::Grouping)
        , m_elements(elements)
        , m_watch(this)
    {
        widget->installEventFilter(&m_watch);
    }
    ~ParentInterface() override
    {
        if (QWidget *w = widget())
            w->removeEventFilter(&m_watch);
        // Each element points back to this interface without owning it, so the registered elements
        // have to go with it. Deleting by id also clears Qt's own record of them.
        for (QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    QWidget *owner() const { return widget(); }
    // m_elements is another base of the widget object itself, so it must not be used once the
    // widget is destroyed; isValid() turns false then and callers get null.
    StatsAccessibleElements *elements() const { return isValid() ? m_elements : nullptr; }
    int elementCount() const { return elements() ? m_elements->accessibleElementCount() : 0; }
    // The painted elements, then the widget's own child widgets (a button beside them).
    int childCount() const override { return elementCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Sends a name change for each element made so far whose name differs
    // from the one it had when last told.
    void tellChangedNames();

private:
    StatsAccessibleElements *m_elements;
    PaintWatch m_watch;
    // Entry i is the id of element i, filled without holes by child(). Entries stay when the count
    // shrinks, and their elements then answer isValid() with false.
    mutable std::vector<QAccessible::Id> m_children;
    mutable std::vector<QString> m_toldNames; // beside m_children
};

// Runs before the widget handles the paint event, and returns false so that the painting itself
// goes ahead.
bool PaintWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_parent->tellChangedNames();
    return false;
}

class ElementInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ElementInterface(const ParentInterface *parent, int index)
        : m_parent(parent)
        , m_widget(parent->owner())
        , m_index(index)
    { }

    bool isValid() const override { return m_widget && m_index < m_parent->elementCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_parent->window(); }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return const_cast<ParentInterface *>(m_parent); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const StatsAccessibleElement e = element();
        switch (t) {
        case QAccessible::Name:
            return MoreUI::accessibleNameWithValue(e.name, e.value);
        case QAccessible::Value:
            return e.value;
        case QAccessible::Description:
        case QAccessible::Help:
            return e.hint;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_widget)
            return {};
        const QRect r = element().rect;
        return QRect(m_widget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return element().role; }
    QAccessible::State state() const override
    {
        const StatsAccessibleElement e = element();
        QAccessible::State s;
        s.selectable = e.selectable;
        s.selected = e.selected;
        s.invisible = !m_widget || !m_widget->isVisible();
        // An element scrolled or clipped out of the widget's visible part is not showing.
        s.offscreen = s.invisible || !m_widget->visibleRegion().intersects(e.rect);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets an untyped pointer, so the cast has to pick the action base first: with
        // two bases its address differs from that of the object's start.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return element().activatable ? QStringList { pressAction() } : QStringList();
    }
    // Asks the widget again whether the element can be activated, so a press that arrives after
    // the element has gone does nothing.
    void doAction(const QString &name) override
    {
        if (name == pressAction() && element().activatable)
            if (StatsAccessibleElements *elements = m_parent->elements())
                elements->activateAccessibleElement(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Falls back to an empty, non-activatable element when the widget is gone or the count has
    // dropped to this index or below, so the queries above can use the result unchecked.
    StatsAccessibleElement element() const
    {
        StatsAccessibleElements *elements = m_widget ? m_parent->elements() : nullptr;
        return elements && m_index < elements->accessibleElementCount() ? elements->accessibleElement(m_index)
                                                                        : StatsAccessibleElement {};
    }

    const ParentInterface *m_parent;
    QPointer<QWidget> m_widget;
    int m_index;
};

// With five elements and one button, indexes 0 to 4 give elements and 5 gives the widget's own
// child 0.
QAccessibleInterface *ParentInterface::child(int index) const
{
    const int elements = elementCount();
    if (index >= elements)
        return QAccessibleWidget::child(index - elements);
    if (index < 0)
        return nullptr;
    // Makes the missing elements up to this index, so that position and element index agree: a
    // first call with 3 makes 0, 1, 2 and 3. Each starts with its present name as told.
    while (int(m_children.size()) <= index) {
        QAccessibleInterface *made = new ElementInterface(this, int(m_children.size()));
        m_children.push_back(QAccessible::registerAccessibleInterface(made));
        m_toldNames.push_back(made->text(QAccessible::Name));
    }
    return QAccessible::accessibleInterface(m_children[size_t(index)]);
}

void ParentInterface::tellChangedNames()
{
    // Elements nobody asked for have no interface to notify, and those beyond the present count
    // have no name to compare.
    const int count = std::min(elementCount(), int(m_children.size()));
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface *element = QAccessible::accessibleInterface(m_children[size_t(i)]);
        QString name = element->text(QAccessible::Name);
        if (name == m_toldNames[size_t(i)])
            continue;
        // Stored before the event goes out, so a repaint during the notification does not tell the
        // same change again.
        m_toldNames[size_t(i)] = std::move(name);
        QAccessibleEvent event(element, QAccessible::NameChanged);
        MoreUI::tellAccessibility(event);
    }
}

int ParentInterface::indexOfChild(const QAccessibleInterface *child) const
{
    // The cached entry of an element past the present count yields -1. Child widgets follow the
    // elements, so widget child 0 beside five elements is 5.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (QAccessible::accessibleInterface(m_children[i]) == child)
            return int(i) < elementCount() ? int(i) : -1;
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : elementCount() + widgetIndex;
}

QAccessibleInterface *ParentInterface::childAt(int x, int y) const
{
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < elementCount(); ++i)
        if (m_elements->accessibleElement(i).rect.contains(local))
            return child(i);
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // A null result, for a non-widget as well as for a widget without elements, lets Qt try its
    // other factories.
    if (auto *elements = dynamic_cast<StatsAccessibleElements *>(widget))
        return new ParentInterface(widget, elements);
    return nullptr;
}

} // namespace

void StatsAccessibleElements::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace Tavelune
