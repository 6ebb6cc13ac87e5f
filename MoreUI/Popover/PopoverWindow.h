#pragma once

#include "MoreUI/Popover/PopoverPlacement.h"

#include <QPointer>
#include <QWidget>

namespace MoreUI {

// A popover: a popup beside an anchor widget, with an arrow on one edge
// pointing at it, sized from its content's size hint. It closes on a click
// outside it and on Escape; one turn of the event loop after it shows, the
// first field of its content takes the focus. When it closes, the focus goes
// back to the anchor when the popover was opened from the focused anchor or
// used by keys (and the anchor takes the focus); otherwise, as after a click,
// to where it was in the anchor's window. The anchor is its parent, so it goes
// with the anchor (and is the transient parent the compositor places it
// by where windows cannot place themselves). Assistive technologies read it
// as a window named, unless it is named otherwise, as its anchor is.
class PopoverWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int arrowLength = 10;
    static constexpr int cornerRadius = 10;
    static constexpr int contentMargin = 8;

    // Takes ownership of `content`.
    PopoverWindow(QWidget *content, QWidget *anchor);

    QWidget *content() const { return m_content; }
    QWidget *anchor() const { return m_anchor; }
    Qt::Edge arrowEdge() const { return m_placement.arrowEdge; }
    const PopoverPlacement &placement() const { return m_placement; }

    // Lays a grey backdrop, lighter in the light scheme and darker in the
    // dark one, under the content.
    void setTinted(bool tinted);
    bool isTinted() const { return m_tinted; }

    // Places it by the anchor (no edge: the platform's choice) and shows it.
    void popUp(std::optional<Qt::Edge> arrowEdge = std::nullopt);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPainterPath outline() const;
    void focusFirstField();

    QWidget *m_content;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_focusBefore;
    PopoverPlacement m_placement { {}, Qt::TopEdge, 0 };
    bool m_tinted = false;
    bool m_byKeys = false; // opened from the focused anchor, or a key pressed in it
};

} // namespace MoreUI
