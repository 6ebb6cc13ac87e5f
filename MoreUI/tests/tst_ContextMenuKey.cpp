#include "MoreUI/Helpers/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

// Records the context-menu events that reach it, from itself or a child.
class Recorder final : public QWidget
{
public:
    using QWidget::QWidget;
    QList<QContextMenuEvent::Reason> reasons;
    QPoint lastPos;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        reasons << event->reason();
        lastPos = event->pos();
    }
};

} // namespace

// Shift+F10 opens the focused control's context menu, as the menu key does.
class tst_ContextMenuKey : public QObject
{
    Q_OBJECT
private slots:
    void shiftF10IsTheMenuKey();
};

void tst_ContextMenuKey::shiftF10IsTheMenuKey()
{
    ContextMenuKey key(qApp);
    Recorder window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Row"), &window);
    button->setGeometry(20, 30, 80, 20);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();

    // The focused button takes no menu: the event goes on to its parent,
    // pointing at the button's middle.
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(window.reasons, QList { QContextMenuEvent::Keyboard });
    QVERIFY((window.lastPos - button->geometry().center()).manhattanLength() <= 2);
    // F10 alone and with other modifiers is not the menu key.
    QTest::keyClick(button, Qt::Key_F10);
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(window.reasons.size(), 1);
}

QTEST_MAIN(tst_ContextMenuKey)
#include "tst_ContextMenuKey.moc"
