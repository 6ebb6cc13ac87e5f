#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace MoreUI {

// An item a widget paints itself, as an accessible leaf with actions: no
// object and no children of its own, its parent the widget's interface. A
// subclass gives the validity, role, texts, rectangle, state and actions.
class PaintedItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit PaintedItemAccessible(QWidget *owner)
        : m_owner(owner)
    { }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    // The painting widget; null once it is gone.
    QWidget *owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};

} // namespace MoreUI
