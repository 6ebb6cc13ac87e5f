/*
 * Checks that a flip of the model's signal shows the notification view and that the first hide to
 * come due ends a burst of flips. Delayed work is collected in a list and run by hand, and the
 * animation clock is advanced by hand, so the test needs no real waiting.
 */
#include "Tavelune/MainWindow/NotificationView.h"

#include <QTest>

using namespace Tavelune;

class tst_NotificationView : public QObject
{
    Q_OBJECT
private slots:
    void eachFlipBlinksAndTheFirstHideEndsABurst();
};

void tst_NotificationView::eachFlipBlinksAndTheFirstHideEndsABurst()
{
    NotificationViewModel &model = NotificationViewModel::shared();
    std::vector<std::pair<double, std::function<void()>>> pending;
    MoreUI::ManualAnimationClock clock;
    NotificationView view(
        model, nullptr,
        [&pending](double seconds, std::function<void()> work) { pending.emplace_back(seconds, work); },
        clock);
    QVERIFY(!view.shown()); // the value at hand is no request
    QCOMPARE(view.barOpacity(), 0.0);

    model.signal = !model.signal();
    QVERIFY(view.shown());
    clock.advance(0.3);
    QCOMPARE(view.barOpacity(), 1.0);
    model.signal = !model.signal(); // a second request 1 s later
    QCOMPARE(pending.size(), size_t(2));
    QCOMPARE(pending[0].first, 1.4);

    pending[0].second(); // 1.4 s after the first request
    QVERIFY(!view.shown());
    clock.advance(0.3);
    QCOMPARE(view.barOpacity(), 0.0);
    // The second request's hide is still queued after the first has hidden the view; running it
    // late must change nothing.
    pending[1].second();
    QVERIFY(!view.shown());
    QVERIFY(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

QTEST_MAIN(tst_NotificationView)
#include "tst_NotificationView.moc"
