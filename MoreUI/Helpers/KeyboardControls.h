#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace MoreUI {

class FocusRingOverlay;

// Makes one window usable by keys. The control with the keyboard focus is
// drawn with a ring round it, once the focus has moved by keys in the window
// (as Qt's own styles do, so a click leaves no ring behind); it takes the
// keys it uses itself (focusedControlTakesKey) before the window's shortcuts;
// and a focused button that takes Return is clicked by Return and Enter.
// Text fields and lists show their focus themselves and get no ring. Tab
// passes over controls that lie out of sight (a page slid out of its pager).
class KeyboardControls final : public QObject
{
    Q_OBJECT
public:
    // Attaches to `window` for the window's life; attaching again returns the first.
    static KeyboardControls &attach(QWidget &window);

    // The widget the ring is drawn round now; null while none is.
    QWidget *ringedWidget() const;
    // The ring's own widget, over the ringed one; null while none is drawn.
    QWidget *ring() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardControls(QWidget &window);
    void follow(QWidget *focus);
    void afterTab(int key, Qt::KeyboardModifiers modifiers);
    void placeRing();
    QWidget *focusedInWindow(QObject *receiver) const;

    QWidget &m_window;
    QPointer<QWidget> m_focus;
    QPointer<FocusRingOverlay> m_ring;
    static constexpr int maxTabHops = 200;
    int m_tabHops = 0;
};

// The corner radius of the focus ring round `widget`, to follow its edge (6 unless set).
void setFocusRingRadius(QWidget &widget, qreal radius);

} // namespace MoreUI
