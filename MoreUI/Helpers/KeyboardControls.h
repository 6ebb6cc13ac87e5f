#pragma once

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/FocusRingOverlay.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace MoreUI {

// Makes one window usable by keys. The control with the keyboard focus is
// drawn with a ring round it, once the focus has moved by keys in the window
// (as Qt's own styles do, so a click leaves no ring behind); it takes the
// keys it uses itself (focusedControlTakesKey) before the window's shortcuts;
// and a focused button that takes Return is clicked by Return and Enter.
// Fields that take text, lists and widgets marked so show their focus themselves and get no ring. Tab
// passes over controls that lie out of sight (a page slid out of its pager),
// and assistive technologies hear only of the control it stops at. A window
// shown after a key press (opened by keys) rings its focused control at once.
class KeyboardControls final : public QObject
{
    Q_OBJECT
public:
    // Attaches to `window` for the window's life; attaching again returns the first.
    static KeyboardControls &attach(QWidget &window);
    // From now on attaches to every window, dialog and popover of the program
    // as it shows; menus, tooltips and the pop-up lists of combo boxes and
    // completers, which take their keys themselves, get none.
    static void attachToEveryWindow();

    // The widget the ring is drawn round now; null while none is.
    QWidget *ringedWidget() const;
    // The ring's own widget, over the ringed one; null while none is drawn.
    QWidget *ring() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardControls(QWidget &window);
    void ringIfOpenedByKeys();
    void follow(QWidget *focus);
    void afterTab();
    void placeRing();
    QWidget *focusedInWindow(QObject *receiver) const;

    QWidget &m_window;
    QPointer<QWidget> m_focus;
    QPointer<FocusRingOverlay> m_ring;
    static constexpr int maxTabHops = 200;
    int m_tabHops = 0;
    bool m_tabPending = false;
    int m_tabKey = 0;
    Qt::KeyboardModifiers m_tabModifiers;
    // From the moment Tab lands out of sight until it stops at a control in sight.
    std::optional<AccessibleQuiet> m_passingOver;
};

// A widget that marks what of it has the focus itself (a part it paints) and
// gets no ring round the whole of it.
void setMarksItsOwnFocus(QWidget &widget);
// Whether the widget shows its focus itself: a field that takes text, a
// list, or one marked so.
bool showsItsOwnFocus(const QWidget &widget);

} // namespace MoreUI
