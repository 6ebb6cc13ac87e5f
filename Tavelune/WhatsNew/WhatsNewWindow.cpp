/*
 * Shows What's New in a single window: show() lets the slot raise an open one, or else builds a
 * Window around a WhatsNewView and attaches it to the slot. The window deletes itself when closed,
 * so each opening starts with a fresh view.
 */
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/CenterWindow.h"
#include "Tavelune/WhatsNew/WhatsNewView.h"

#include "MoreUI/Localization/Localized.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tavelune::WhatsNewWindow {
namespace {

class Window final : public QWidget
{
public:
    Window(const QList<Release> &releases, const QString &currentVersion)
    {
        setObjectName(QStringLiteral("WhatsNewWindow"));
        setWindowFlags(
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(MoreUI::localized(QStringLiteral("whatsnew_wndTitle")));
        // Equal minimum and maximum width leave only the height to the user.
        setMinimumSize(windowWidth, minHeight);
        setMaximumSize(windowWidth, maxHeight);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Closing deletes the window, so the callback holds a QPointer, which turns null then,
        // instead of a bare `this`.
        QPointer<Window> self(this);
        m_view = new WhatsNewView(releases, currentVersion, [self] {
            if (self)
                self->close();
        });
        layout->addWidget(m_view);
        resize(windowWidth, minHeight);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Default buttons answer Return only in a QDialog, and this is a plain QWidget. click()
        // takes the same path as the mouse, through the view's `onDismiss`.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_view->closeButton().click();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    WhatsNewView *m_view;
};

} // namespace

SingletonWindow &slot()
{
    // Never deleted, so it is not torn down with the other statics after the application object is
    // gone.
    static auto *slot = new SingletonWindow(QStringLiteral("WhatsNew"), true);
    return *slot;
}

void show(const QList<Release> &releases, const QString &currentVersion)
{
    // Raising comes first, so an open window comes forward even when `releases` is empty.
    if (slot().raiseExisting() || releases.isEmpty())
        return;
    auto *window = new Window(releases, currentVersion);
    slot().attach(window);
    centerWindow(*window, 0, 0);
    window->show();
    window->raise();
    window->activateWindow();
    // Focus goes to the window itself, not to one of its buttons.
    window->setFocus();
}

} // namespace Tavelune::WhatsNewWindow
