#pragma once

#include <QImage>
#include <QWidget>

namespace MoreUI {

class ContextMenuCustContainer;

// The window of one context-menu level: a frameless popup around the
// level's panel content, with room for the content's shadow where windows
// can be translucent. Pointer and key events on it go to the controller
// that watches it.
class ContextMenuCustPanel final : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `content`; `parent` is the window or panel it opens from.
    ContextMenuCustPanel(ContextMenuCustContainer *content, QWidget *parent);

    ContextMenuCustContainer *content() const { return m_content; }
    // The content's size, at least 160 points wide.
    QSize contentSize() const;
    // The content's rectangle on screen.
    QRect contentGeometry() const;
    // Lays the content out at its size with its top-left at `topLeft`
    // (screen coordinates) and reports its rows' frames.
    void place(const QPoint &topLeft);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins shadowMargins() const;

    ContextMenuCustContainer *m_content;
    QImage m_shadow;
};

} // namespace MoreUI
