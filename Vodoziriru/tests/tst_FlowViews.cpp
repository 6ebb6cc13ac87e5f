#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/FlowUI/ErrorsView.h"
#include "Vodoziriru/FlowUI/HSplit.h"

#include "TestSupport/StdoutCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Vodoziriru;
using FlowUI::ErrorsView;
using FlowUI::ErrorsViewModel;
using FlowUI::HSplit;

namespace {

std::unique_ptr<HSplit> makeSplit(const QString &id)
{
    auto split = std::make_unique<HSplit>(id, 200, 100, new QWidget, new QWidget);
    split->resize(800, 300);
    split->show();
    return split;
}

// A drag of the divider by dx pixels, pressed at its middle.
void drag(HSplit &split, int dx)
{
    QSplitterHandle *divider = split.handle(1);
    const QPoint start = divider->rect().center();
    const QPoint global = divider->mapToGlobal(start);
    QMouseEvent press(
        QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(divider, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPoint by(dx * step / 4, 0);
        QMouseEvent move(
            QEvent::MouseMove, start + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(divider, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start + QPoint(dx, 0), global + QPoint(dx, 0),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(divider, &release);
}

QString stored(const QString &id)
{
    return Platform::UserDefaults::standard().string(HSplit::key(id)).value_or(QString());
}

QString text(int length)
{
    return QString(length, u'e');
}

} // namespace

class tst_FlowViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void splitStartsAtTheDefaultAndKeepsDraggedWidths();
    void splitDividerShowsTheResizeCursor();

    void modelShowsBufferedErrorOnceAndLaterOnes();
    void bannerText_data();
    void bannerText();
    void dismissHidesUntilTheNextError();
    void detailClickCopiesTheMultiLineText();
};

void tst_FlowViews::splitStartsAtTheDefaultAndKeepsDraggedWidths()
{
    TestSupport::StdoutCapture out;
    auto split = makeSplit(QStringLiteral("first"));
    QCOMPARE(split->widget(0)->width(), 200);

    drag(*split, 6); // shorter than a drag
    QCOMPARE(split->widget(0)->width(), 200);

    drag(*split, 80);
    QCOMPARE(split->widget(0)->width(), 280);
    QCOMPARE(stored(QStringLiteral("first")), QStringLiteral("280"));

    drag(*split, -250);
    QCOMPARE(split->widget(0)->width(), 100);
    QCOMPARE(split->value(), 100.0);
    QCOMPARE(stored(QStringLiteral("first")), QStringLiteral("100"));

    drag(*split, 50);
    auto again = makeSplit(QStringLiteral("first"));
    QCOMPARE(again->widget(0)->width(), 150);
    QCOMPARE(QString::fromUtf8(out.text()).count(QStringLiteral("UserDefaultsJSON: ERROR")), 1);
    split->resize(1000, 300);
    QCOMPARE(split->widget(0)->width(), 150);
}

void tst_FlowViews::splitDividerShowsTheResizeCursor()
{
    auto split = makeSplit(QStringLiteral("cursor"));
    QCOMPARE(split->handle(1)->cursor().shape(), Qt::SplitHCursor);
    QCOMPARE(split->widget(1)->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(split->handle(1)->width(), 5);
}

void tst_FlowViews::modelShowsBufferedErrorOnceAndLaterOnes()
{
    const auto pool = ErrorPool::create();
    ErrorsViewModel empty(pool);
    QVERIFY(!empty.recentError());

    const Error first = Error::make(0, QStringLiteral("first"));
    pool->append(first);
    QTRY_COMPARE(empty.recentError(), std::optional<Error>(first));

    ErrorsViewModel late(pool);
    QCOMPARE(late.recentError(), std::optional<Error>(first));
    QSignalSpy changes(&late, &ObservableObject::objectWillChange);
    const Error second = Error::make(0, QStringLiteral("second"));
    pool->append(second);
    QTRY_COMPARE(late.recentError(), std::optional<Error>(second));
    QCOMPARE(changes.count(), 1); // the replayed first error was not set again
}

void tst_FlowViews::bannerText_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("banner");
    QTest::newRow("99") << 99 << text(99);
    QTest::newRow("100") << 100 << text(100) + QStringLiteral("...");
    QTest::newRow("250") << 250 << text(100) + QStringLiteral("...");
}

void tst_FlowViews::bannerText()
{
    QFETCH(int, length);
    QFETCH(QString, banner);
    const auto pool = Flow::Pool::create(nullptr);
    pool->errorPool()->append(Error::make(0, text(length)));
    std::unique_ptr<ErrorsView> view(FlowUI::errorView(*pool));
    QVERIFY(view->isVisible());
    const auto labels = view->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == banner; }));
    QCOMPARE(view->toolTip(), text(length));
    QCOMPARE(ErrorsView::bannerText(*view->model()), banner);
}

void tst_FlowViews::dismissHidesUntilTheNextError()
{
    const auto pool = ErrorPool::create();
    pool->append(Error::make(0, QStringLiteral("gone")));
    ErrorsView view(std::make_shared<ErrorsViewModel>(pool));
    QVERIFY(view.isVisible());
    QPushButton *dismiss = nullptr;
    for (auto *button : view.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Dismiss"))
            dismiss = button;
    QVERIFY(dismiss);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    QVERIFY(!view.isVisible());
    QCOMPARE(pool->errors().size(), std::size_t(1));
    QVERIFY(!ErrorsViewModel(pool).recentError());

    pool->append(Error::make(0, QStringLiteral("again")));
    QTRY_VERIFY(view.isVisible());
}

void tst_FlowViews::detailClickCopiesTheMultiLineText()
{
    const auto pool = ErrorPool::create();
    const Error error = Error::make(7, QStringLiteral("disk full"));
    pool->append(error);
    ErrorsView view(std::make_shared<ErrorsViewModel>(pool));
    view.show();
    QVERIFY(!view.isPresented());
    const auto buttons = view.findChildren<QPushButton *>();
    QTest::mouseClick(buttons.front(), Qt::LeftButton); // the banner
    QVERIFY(view.isPresented());
    QLabel *detail = view.findChild<QLabel *>(QStringLiteral("detailText"));
    QCOMPARE(detail->text(), error.detailedDescription_MultiLine());
    QTest::mouseClick(qobject_cast<QPushButton *>(detail->parentWidget()), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), error.detailedDescription_MultiLine());

    detail->window()->close(); // as a click outside the popover does
    QVERIFY(!view.isPresented());
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    QVERIFY(view.isPresented());
}

QTEST_MAIN(tst_FlowViews)
#include "tst_FlowViews.moc"
