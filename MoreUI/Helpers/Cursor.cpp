/*
 * Turns a view's enter and leave events into pushes and pops on Qt's override cursor stack. The
 * whole application shares that stack, so each watcher counts its own pushes and takes back no
 * more than those.
 */
#include "MoreUI/Helpers/Cursor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace MoreUI {

namespace {

class HoverCursor final : public QObject
{
public:
    HoverCursor(QWidget *view, const QCursor &cursor)
        : QObject(view)
        , m_cursor(cursor)
    {
        view->installEventFilter(this);
    }
    // A view that goes while hovered takes its cursor with it.
    ~HoverCursor() override
    {
        for (; m_pushed > 0; --m_pushed)
            QGuiApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter) {
            // This object is the timer's context, so if the view goes before the timer fires,
            // nothing is pushed.
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::setOverrideCursor(m_cursor);
                ++m_pushed;
            });
        } else if (event->type() == QEvent::Leave) {
            QTimer::singleShot(0, this, [this] {
                // A leave without a counted enter must not pop a cursor that someone else pushed.
                if (m_pushed == 0)
                    return;
                QGuiApplication::restoreOverrideCursor();
                --m_pushed;
            });
        }
        return false;
    }

private:
    QCursor m_cursor;
    int m_pushed = 0;
};

} // namespace

void setHoverCursor(QWidget *view, const QCursor &cursor)
{
    // The view owns the watcher; a second call adds another one and does not replace the first.
    new HoverCursor(view, cursor);
}

void setHoverCursorPointingHand(QWidget *view)
{
    setHoverCursor(view, QCursor(Qt::PointingHandCursor));
}

void setHelpVerbatim(QWidget *view, const QString &text)
{
    // Escapes the text, so "a < b" shows as written, while still letting long lines wrap.
    view->setToolTip(Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
    // Qt reads a widget's tool tip, markup and all, as its accessible description.
    view->setAccessibleDescription(text);
}

} // namespace MoreUI
