/*
 * Starts a copy drag of a fixed text from a view. A filter remembers where the left button went
 * down and, once the pointer is far enough from there, runs the drag with data from
 * dragMimeData(). Other mouse events still reach the view.
 */
#include "MoreUI/Helpers/DragAsText.h"

#include "MoreUI/Helpers/Cursor.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace MoreUI {

namespace {

class TextDragSource final : public QObject
{
public:
    TextDragSource(QWidget *view, QString text, bool addSpace)
        : QObject(view)
        , m_view(view)
        , m_text(std::move(text))
        , m_addSpace(addSpace)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                m_pressedAt = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && m_pressedAt) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance adds both axes: 6 across and 4 down make 10, enough for a start
            // distance of 10.
            if ((mouse->position().toPoint() - *m_pressedAt).manhattanLength()
                >= QApplication::startDragDistance()) {
                // Cleared before exec(), which blocks until the drop and may keep the release from
                // arriving here; a later move would otherwise start another drag.
                m_pressedAt.reset();
                auto *drag = new QDrag(m_view);
                drag->setMimeData(dragMimeData(m_text, m_addSpace));
                drag->exec(Qt::CopyAction);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressedAt.reset();
        }
        return false;
    }

private:
    QWidget *m_view;
    QString m_text;
    bool m_addSpace;
    // In the view's coordinates; empty unless a left press is waiting to become a drag.
    std::optional<QPoint> m_pressedAt;
};

} // namespace

QString dragText(const QString &text, bool addSpaceBeginEnd)
{
    return addSpaceBeginEnd ? QLatin1Char(' ') + text + QLatin1Char(' ') : text;
}

// The caller owns the result until it hands it on, as the drag source does with setMimeData().
QMimeData *dragMimeData(const QString &text, bool addSpaceBeginEnd)
{
    auto *data = new QMimeData;
    data->setText(dragText(text, addSpaceBeginEnd));
    return data;
}

void dragAs(QWidget *view, const QString &text, bool addSpaceBeginEnd)
{
    new TextDragSource(view, text, addSpaceBeginEnd);
    setHoverCursor(view, QCursor(Qt::OpenHandCursor));
}

} // namespace MoreUI
