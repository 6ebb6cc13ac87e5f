/*
 * Checks the ticket rule of the system clock on a live event loop: work runs while its ticket is
 * held, and dropping the ticket cancels it, even from inside the work.
 */
#include "LoFiPlayerKit/LoFiClock.h"

#include <QTest>

using LoFiPlayerKit::LoFiClock;
using namespace std::chrono_literals;

// The system clock's delayed work on the main event loop.
class tst_LoFiClock : public QObject
{
    Q_OBJECT
private slots:
    void workRunsUnlessItsTicketIsDropped();
    void workMayDropItsOwnTicket();
};

void tst_LoFiClock::workRunsUnlessItsTicketIsDropped()
{
    const auto clock = LoFiClock::system();
    bool ran = false;
    bool cancelledRan = false;
    LoFiClock::Ticket ticket = clock->after(1ms, [&] { ran = true; });
    // Due no later than the 1ms work, so once `ran` is true this work has had its chance to run.
    clock->after(0ms, [&] { cancelledRan = true; }).reset();
    QTRY_VERIFY(ran);
    QVERIFY(!cancelledRan);
}

void tst_LoFiClock::workMayDropItsOwnTicket()
{
    const auto clock = LoFiClock::system();
    struct Holder
    {
        LoFiClock::Ticket ticket;
        std::vector<int> trail { 1, 2, 3 };
        int seen = 0;
    } holder;
    // The work reads its own captures after dropping the ticket that owns it.
    auto state = std::make_shared<int>(7);
    holder.ticket = clock->after(0ms, [&holder, state] {
        holder.ticket.reset();
        holder.seen = *state + int(holder.trail.size());
    });
    // Leaves the work's capture as the only owner of the 7. The expected 10 is that 7 plus the 3
    // entries of `trail`.
    state.reset();
    QTRY_COMPARE(holder.seen, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_GUILESS_MAIN(tst_LoFiClock)
#include "tst_LoFiClock.moc"
