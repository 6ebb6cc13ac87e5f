/*
 * Checks a widget that runs code as a side effect of being made. The plain form calls the code
 * inside its constructor, while the async form starts it and lets it run later from the event loop
 * on the main thread. The last test places one in a layout to see that it takes up no space.
 */
#include "MoreUI/Controls/ExecuteCode.h"

#include <QBoxLayout>
#include <QTest>

using namespace MoreUI;

class tst_ExecuteCode : public QObject
{
    Q_OBJECT
private slots:
    void runsOncePerViewMade();
    void asyncCodeRunsLaterOnTheMainThreadAndItsErrorIsDropped();
    void takesNoRoomInAStack();
};

void tst_ExecuteCode::runsOncePerViewMade()
{
    int runs = 0;
    for (int evaluation = 0; evaluation < 3; ++evaluation)
        ExecuteCode view([&] { ++runs; });
    QCOMPARE(runs, 3);
}

void tst_ExecuteCode::asyncCodeRunsLaterOnTheMainThreadAndItsErrorIsDropped()
{
    QList<bool> onMain;
    QWidget parent;
    for (int evaluation = 0; evaluation < 3; ++evaluation) {
        ExecuteCode::async(
            [&]() -> Vodoziriru::Result<std::monostate> {
                onMain << (QThread::currentThread() == qApp->thread());
                // Each run ends in an error, yet three entries are expected below, so one failure
                // must not keep the others from running.
                return std::unexpected(Vodoziriru::WTF(QStringLiteral("failed at once")));
            },
            &parent);
    }
    QVERIFY(onMain.isEmpty()); // started, not run inside the constructor
    QTRY_COMPARE(onMain, QList<bool>({ true, true, true }));
}

void tst_ExecuteCode::takesNoRoomInAStack()
{
    QWidget page;
    auto *stack = new QVBoxLayout(&page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *above = new QWidget;
    above->setFixedHeight(20);
    auto *below = new QWidget;
    below->setFixedHeight(20);
    stack->addWidget(above);
    stack->addWidget(new ExecuteCode([] {}));
    stack->addWidget(below);
    // The stretch soaks up the spare height, so the fixed widgets stay packed at the top and the
    // position below is exact.
    stack->addStretch();
    page.resize(50, 200);
    page.show();
    // The first widget is 20 high and one spacing is 10, which gives 30. If the code widget
    // counted as an item, a second spacing would make it 40.
    QCOMPARE(below->y(), 30); // one spacing between the two, none for the code
}

QTEST_MAIN(tst_ExecuteCode)
#include "tst_ExecuteCode.moc"
