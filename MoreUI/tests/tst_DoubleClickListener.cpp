/*
 * Checks that onDoubleClick calls its action once for each double click inside a view, its child
 * button included, while the button still gets its clicks. Mouse events go to the window handle,
 * so they pass through the window's normal delivery. The call count runs through the whole test,
 * and each step builds on the one before.
 */
#include "MoreUI/Helpers/DoubleClickListener.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace MoreUI;

class tst_DoubleClickListener : public QObject
{
    Q_OBJECT
private slots:
    void countsEachDoubleClickOnce();
};

void tst_DoubleClickListener::countsEachDoubleClickOnce()
{
    // A 100 x 100 view at the window's right, with a button inside it.
    QWidget window;
    window.resize(200, 100);
    auto *view = new QWidget(&window);
    view->setGeometry(100, 0, 100, 100);
    auto *button = new QPushButton(QStringLiteral("Go"), view);
    button->setGeometry(10, 10, 60, 30);
    int calls = 0;
    onDoubleClick(view, [&calls] { ++calls; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();

    // (150, 80) is (50, 80) in the view, below the button, which ends at y 40.
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(calls, 0);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(calls, 1);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(50, 50)); // beside the view
    QCOMPARE(calls, 1);
    // Over the button: the button still gets its clicks.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(120, 20));
    QCOMPARE(calls, 2);
    QVERIFY(!clicked.isEmpty());

    // A triple click: the third press is a plain press.
    const auto send = [handle](QEvent::Type type) {
        const QPointF at(150, 80);
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    // The seven events hold a single MouseButtonDblClick, so the count rises by one only, from 2
    // to 3.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
             QEvent::MouseButtonRelease })
        send(type);
    QCOMPARE(calls, 3);
    view->hide();
    // The same point as before, but a hidden view takes no double clicks.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(calls, 3);
}

QTEST_MAIN(tst_DoubleClickListener)
#include "tst_DoubleClickListener.moc"
