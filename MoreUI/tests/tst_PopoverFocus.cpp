#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace MoreUI;

// On a real X server with a window manager: the window manager, not Qt
// alone, decides which window is active once the popover goes.
class tst_PopoverFocus : public QObject
{
    Q_OBJECT
private slots:
    void escapeClosesAndGivesFocusBack();
    void focusReturnsToTheOpener();
};

void tst_PopoverFocus::escapeClosesAndGivesFocusBack()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget window;
    window.setGeometry(200, 200, 320, 200);
    auto *own = new QLineEdit(&window);
    own->setGeometry(10, 10, 150, 24);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(120, 100, 60, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    own->setFocus();

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Name")));
    auto *field = new QLineEdit;
    layout->addWidget(field);
    QPointer popover = new PopoverWindow(content, anchor);
    popover->popUp(Qt::TopEdge);
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!popover);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_VERIFY(own->hasFocus());
}

// A popover of text alone, opened from a button by keys: the text takes the
// focus, and Escape gives it back to the button.
void tst_PopoverFocus::focusReturnsToTheOpener()
{
    QWidget window;
    window.setGeometry(200, 200, 320, 200);
    auto *own = new QLineEdit(&window);
    own->setGeometry(10, 10, 150, 24);
    auto *opener = new QPushButton(QStringLiteral("Help"), &window);
    opener->setGeometry(120, 100, 60, 24);
    opener->setFocusPolicy(Qt::TabFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    own->setFocus();

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *text = new QLabel(QStringLiteral("What this does"));
    text->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(text);
    QPointer popover = new PopoverWindow(content, opener);
    popover->popUp(Qt::TopEdge);
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    // A screen reader meets a window named as the button that opened it.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(popover.data());
    QCOMPARE(read->role(), QAccessible::Window);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Help"));
    QTRY_VERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(!popover);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTRY_VERIFY(opener->hasFocus());
}

QTEST_MAIN(tst_PopoverFocus)
#include "tst_PopoverFocus.moc"
