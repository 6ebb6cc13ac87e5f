#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverContent.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverWindow.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiPlayerControllerRig.h"
#include "LoFiTestEnvironment.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// A window with the anchor's own view and another button, the binding's
// owner, and a content with a text field.
struct Placement
{
    QWidget window;
    QPushButton *group = new QPushButton(QStringLiteral("Playlist"), &window);
    QPushButton *other = new QPushButton(QStringLiteral("Other"), &window);
    std::shared_ptr<LoFiTest::FakeLoFiClock> clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    // Held by pointer so that a test can delete it while its popover is still open.
    PlaylistPopoverAnchor *anchor = new PlaylistPopoverAnchor(group, clock);
    bool presented = false;
    // Counts just the writes that come from the anchor. A test that calls set() itself leaves it
    // alone, so zero means the anchor asked for nothing.
    int writesBack = 0;
    int otherClicks = 0;
    int contentsMade = 0;
    int contentsRefreshed = 0;
    // With this set, the popover belongs to `externalAnchor` instead of `group`, and that one may
    // be null until a test fills it in.
    bool external = false;
    QPointer<QWidget> externalAnchor;

    Placement()
    {
        // The group's top edge comes to 500 + 240 = 740, far enough down for the popover to open
        // above it.
        window.setGeometry(100, 500, 400, 300);
        group->setGeometry(20, 240, 100, 40);
        other->setGeometry(200, 240, 100, 40);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        window.show();
    }

    // The page's binding: a write runs the update step again.
    void set(bool value)
    {
        // The flag changes first, because update() has the anchor read it back through the getter.
        presented = value;
        update();
    }

    void update()
    {
        anchor->update({ { [this] { return presented; },
                             [this](bool value) {
                                 // The write leads into update() again, so the anchor must cope
                                 // with being updated while it is still inside its own call to
                                 // this setter.
                                 ++writesBack;
                                 set(value);
                             } },
            external, externalAnchor, [this](QWidget *existing) -> QWidget * {
                // Existing content is handed back unchanged, so a popover that stays open keeps
                // its widgets and whatever the user typed in them.
                if (existing) {
                    ++contentsRefreshed;
                    return existing;
                }
                ++contentsMade;
                auto *content = new QWidget;
                auto *layout = new QVBoxLayout(content);
                layout->addWidget(new QLineEdit(content));
                return content;
            } });
    }

    void openFully()
    {
        set(true);
        // The transition's length counts from the request and takes in the present delay, the
        // monitor delay and the fade in, so afterwards the popover is opaque and watches for
        // clicks outside.
        clock->advance(PlaylistPopoverAnchor::animationDuration);
    }
};

} // namespace

class tst_PlaylistPopover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void controllersPlaylist();
    void opensAboveItsAnchorAndTakesTheFocus();
    void opensBelowOrBesideWhereAboveHasNoRoom_data();
    void opensBelowOrBesideWhereAboveHasNoRoom();
    void fadesInAndOutOverTheTransition();
    void closeWithinThePresentDelayShowsNothing();
    void reopenRequestedWhileClosing();
    void closeBeforeTheReopenedPopoverShows();
    void updateWhileOpenRefreshesTheContent();
    void clickOutsideClosesAndIsSwallowed_data();
    void clickOutsideClosesAndIsSwallowed();
    void clickInsideKeepsItOpen();
    void anotherProgramTakingTheFocusCloses();
    void absentExternalAnchorChangesNothing();
    void closedElsewhereWritesFalseBack();
    void removingThePlacementClosesIt();
};

void tst_PlaylistPopover::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useEndpoints(QUrl(QStringLiteral("http://127.0.0.1:9"))); // nothing is fetched
}

void tst_PlaylistPopover::controllersPlaylist()
{
    LoFiTest::LoFiPlayerControllerRig rig(
        LoFiTest::makeStreams({ "aaaaaaaaaaa", "bbbbbbbbbbb", "ccccccccccc" }));
    rig.activateWithPage();
    // Selects the second stream without playing it, so the row has to tell current from playing.
    rig.controller->selectTrack(1, false);
    auto content = controllerPlaylist(
        rig.controller, rig.clock, [&](const QUrl &url) { rig.library->opened.push_back(url); });
    // Null asks for new content. No popover takes it over here, so the test owns it.
    std::unique_ptr<QWidget> made(content(nullptr));
    auto *view = qobject_cast<PlaylistView *>(made.get());
    QVERIFY(view);
    // A copy taken before the deletion, so the entries used further down remain valid when the
    // controller's list shrinks.
    const auto streams = rig.controller->streams();
    QVERIFY(view->row(streams[1].id)->state().isCurrent);
    QVERIFY(!view->row(streams[1].id)->state().isPlaying);

    // The click goes from the row to the controller; the view shows the change after the content
    // function has been called again with it.
    view->row(streams[2].id)->playButton()->click();
    QCOMPARE(rig.controller->currentIndex(), 2);
    QVERIFY(rig.controller->intendedPlaying());
    QCOMPARE(content(view), view); // brought up to date, not made again
    QVERIFY(view->row(streams[2].id)->state().isCurrent);
    QVERIFY(view->row(streams[2].id)->state().isPlaying);

    // A deletion stores and saves the list and goes on with the next stream.
    view->row(streams[2].id)->setState({ true, true, true, "", false });
    view->editing().deleteStream(streams[2]);
    QCOMPARE(rig.controller->streams().size(), size_t(2));
    QCOMPARE(rig.library->stored.size(), size_t(2));
    // The deleted stream was both current and last, so the choice falls on the one that is now
    // last.
    QCOMPARE(rig.controller->currentStreamId(), std::optional(streams[1].id));
    // The action is found by its position, so a change in the menu's order has to be followed
    // here.
    view->row(streams[0].id)->makeMenu()->actions()[2]->trigger(); // "Open in Browser"
    QCOMPARE(rig.library->opened.back().query(), QStringLiteral("v=aaaaaaaaaaa"));
}

void tst_PlaylistPopover::opensAboveItsAnchorAndTakesTheFocus()
{
    Placement p;
    p.set(true);
    QVERIFY(p.anchor->popover());
    // The popover is made with the request but stays hidden until the present delay has passed.
    QVERIFY(!p.anchor->popover()->isVisible());
    QVERIFY(p.anchor->isTransitioning());
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    QWidget *popover = p.anchor->popover();
    QVERIFY(popover->isVisible());
    QVERIFY(popover->windowFlags() & Qt::Tool);
    QVERIFY(popover->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(popover->parentWidget(), &p.window);
    QCOMPARE(p.anchor->content()->size(), PlaylistPopoverAnchor::contentSize);
    QVERIFY(popover->geometry().bottom() < p.group->mapToGlobal(QPoint(0, 0)).y());
    // The arrow on the bubble's lower edge points at the middle of the anchor.
    auto *window = qobject_cast<PlaylistPopoverWindow *>(popover);
    QVERIFY(window);
    QCOMPARE(window->placement().arrowEdge, Qt::BottomEdge);
    // The arrow's position counts from the popover's left edge, so adding the popover's x gives
    // the screen position to compare with the middle of the anchor.
    QCOMPARE(popover->x() + window->placement().arrowCenter,
        p.group->mapToGlobal(QPoint(p.group->width() / 2, 0)).x());
    QCOMPARE(p.anchor->content()->geometry(), QRect(QPoint(0, 0), PlaylistPopoverAnchor::contentSize));
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(popover);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), MoreUI::localized(QStringLiteral("lofi_a11y_playlist")));
    // The content's first field, not its nameless frame, has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), p.anchor->content()->findChild<QLineEdit *>());
    // Showing comes first and watching for clicks starts later, so in between a click outside is
    // not yet caught.
    QVERIFY(!p.anchor->monitorsInstalled());
    p.clock->advance(PlaylistPopoverAnchor::monitorDelay);
    QVERIFY(p.anchor->monitorsInstalled());
    QVERIFY(p.anchor->isTransitioning());
    p.clock->advance(PlaylistPopoverAnchor::animationDuration);
    QVERIFY(!p.anchor->isTransitioning());
    QCOMPARE(p.contentsMade, 1);
    // Opening was the owner's wish, so the anchor has nothing to write back.
    QCOMPARE(p.writesBack, 0);
}

void tst_PlaylistPopover::opensBelowOrBesideWhereAboveHasNoRoom_data()
{
    QTest::addColumn<bool>("midway"); // else near the top of the screen's free area
    QTest::addColumn<int>("arrowEdge");
    QTest::newRow("near the top: below") << false << int(Qt::TopEdge);
    // Room for neither above nor below: beside, to the right.
    QTest::newRow("room neither above nor below: beside") << true << int(Qt::LeftEdge);
}

void tst_PlaylistPopover::opensBelowOrBesideWhereAboveHasNoRoom()
{
    QFETCH(bool, midway);
    QFETCH(int, arrowEdge);
    Placement p;
    const QRect available = p.window.screen()->availableGeometry();
    // The space the popover needs on one side: its content plus 10 pixels of arrow.
    const int depth = PlaylistPopoverAnchor::contentSize.height() + 10; // with the arrow
    // With a depth of 500 and a button 40 high, a free height of 1040 or more leaves 500 on either
    // side of a centred button, and the case with room for neither cannot be set up.
    if (midway && available.height() >= 2 * depth + p.group->height())
        QSKIP("the screen is tall enough for room above or below");
    // The window covers the free height of the screen, so the button can be put at the top or
    // halfway down just by moving it inside.
    p.window.setGeometry(available.x() + 20, available.y(), 400, available.height());
    p.group->move(20, midway ? (available.height() - p.group->height()) / 2 : 10);
    const QRect anchor(p.group->mapToGlobal(QPoint(0, 0)), p.group->size());
    p.set(true);
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    auto *window = qobject_cast<PlaylistPopoverWindow *>(p.anchor->popover());
    QVERIFY(window && window->isVisible());
    QCOMPARE(int(window->placement().arrowEdge), arrowEdge);
    QVERIFY(available.contains(window->geometry()));
    QVERIFY(!window->geometry().intersects(anchor));
    if (arrowEdge == Qt::TopEdge) {
        // bottom() is the last row inside the anchor, so the popover starts on the very next one
        // and touches it without overlapping.
        QCOMPARE(window->y(), anchor.bottom() + 1);
        QCOMPARE(window->x() + window->placement().arrowCenter, anchor.x() + anchor.width() / 2);
        // An arrow on the top edge pushes the content down by its 10 pixels; beside the anchor the
        // same shift goes to the right.
        QCOMPARE(p.anchor->content()->geometry().topLeft(), QPoint(0, 10));
    } else {
        QCOMPARE(window->x(), anchor.right() + 1);
        // With the arrow on the left edge its position runs downwards from the popover's top, so
        // it is compared with the anchor's middle height.
        QCOMPARE(window->y() + window->placement().arrowCenter, anchor.y() + anchor.height() / 2);
        QCOMPARE(p.anchor->content()->geometry().topLeft(), QPoint(10, 0));
    }
    QCOMPARE(p.anchor->content()->size(), PlaylistPopoverAnchor::contentSize);
}

void tst_PlaylistPopover::fadesInAndOutOverTheTransition()
{
    Placement p;
    p.set(true);
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    auto *popover = qobject_cast<PlaylistPopoverWindow *>(p.anchor->popover());
    QCOMPARE(popover->opacityLevel(), 0.0);
    // Half the fade in: half the transition after it showed.
    p.clock->advance((PlaylistPopoverAnchor::animationDuration - PlaylistPopoverAnchor::presentDelay) / 2);
    // The fade in has just the time left after the present delay, so the middle of that rest is
    // half opacity. The margin of 0.1 allows for fading in steps.
    QVERIFY(qAbs(popover->opacityLevel() - 0.5) < 0.1);
    p.clock->advance(PlaylistPopoverAnchor::animationDuration);
    QCOMPARE(popover->opacityLevel(), 1.0);
    QVERIFY(!p.anchor->isTransitioning());

    p.set(false);
    // The fade out has no delay before it and uses the whole transition, so half of that is half
    // opacity.
    p.clock->advance(PlaylistPopoverAnchor::animationDuration / 2);
    QVERIFY(popover->isVisible());
    QVERIFY(qAbs(popover->opacityLevel() - 0.5) < 0.1);
    QVERIFY(p.anchor->isTransitioning());
    QVERIFY(p.anchor->monitorsInstalled()); // until the close is reported
    p.clock->advance(PlaylistPopoverAnchor::animationDuration / 2);
    // The anchor lets go of the popover when the close is reported, at the end of the fade.
    QCOMPARE(p.anchor->popover(), nullptr);
    QVERIFY(!p.anchor->isTransitioning());
    QVERIFY(!p.anchor->monitorsInstalled());
    QVERIFY(!p.presented);
    // The owner closed it, so no write comes back; a click outside is what causes one.
    QCOMPARE(p.writesBack, 0);
}

void tst_PlaylistPopover::closeWithinThePresentDelayShowsNothing()
{
    Placement p;
    p.set(true);
    p.clock->advance(10ms);
    p.set(false);
    // A change asked for during a transition is kept as pending and applied later rather than at
    // once.
    QCOMPARE(p.anchor->pendingIsPresented(), std::optional(false));
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    QCOMPARE(p.anchor->popover(), nullptr);
    QVERIFY(!p.anchor->isTransitioning());
    QCOMPARE(p.anchor->pendingIsPresented(), std::nullopt);
    QVERIFY(!p.presented);
    // Long enough for timers left from the cancelled opening, such as the one for the monitors, to
    // run out without effect.
    p.clock->advance(1s);
    QVERIFY(!p.anchor->monitorsInstalled());
    QCOMPARE(p.anchor->popover(), nullptr);
}

void tst_PlaylistPopover::reopenRequestedWhileClosing()
{
    Placement p;
    p.openFully();
    // A QPointer turns null when the popover is deleted, so the checks below hold whether it is
    // gone already or merely hidden.
    QPointer<QWidget> first = p.anchor->popover();
    p.set(false);
    p.clock->advance(100ms);
    p.set(true); // while it fades out
    QVERIFY(p.presented);
    // Brings the time since the close request to exactly one transition, the moment the close is
    // reported and the pending reopening begins.
    p.clock->advance(PlaylistPopoverAnchor::animationDuration - 100ms);
    // Reopened as soon as the close was reported.
    QVERIFY(!first || !first->isVisible());
    QVERIFY(p.anchor->popover());
    QVERIFY(p.anchor->popover() != first);
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    QVERIFY(p.anchor->popover()->isVisible());
    QVERIFY(p.presented);
}

void tst_PlaylistPopover::closeBeforeTheReopenedPopoverShows()
{
    Placement p;
    p.openFully();
    p.set(false);
    p.clock->advance(290ms);
    p.set(true); // reopened just before the close is reported
    // 290 + 12 = 302 ms lies just past the end of the transition, yet too soon for the new
    // popover's present delay to have passed.
    p.clock->advance(12ms); // the close reported, the new popover is made
    QVERIFY(p.anchor->popover() && !p.anchor->popover()->isVisible());
    QVERIFY(p.anchor->isTransitioning());
    // The new popover exists but has not been seen, and this request must win over its opening.
    p.set(false); // before the new popover was ever shown
    p.clock->advance(1s);
    QVERIFY(!p.presented);
    QCOMPARE(p.anchor->popover(), nullptr);
    QVERIFY(!p.anchor->monitorsInstalled());
}

void tst_PlaylistPopover::updateWhileOpenRefreshesTheContent()
{
    Placement p;
    p.openFully();
    QWidget *popover = p.anchor->popover();
    p.update();
    p.update();
    QCOMPARE(p.anchor->popover(), popover);
    QCOMPARE(p.contentsMade, 1);
    // Opening made the content, and the two updates with an unchanged flag refreshed it without a
    // second popover.
    QCOMPARE(p.contentsRefreshed, 2);
    QCOMPARE(p.anchor->content()->size(), PlaylistPopoverAnchor::contentSize);
}

void tst_PlaylistPopover::clickOutsideClosesAndIsSwallowed_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("onTheOpeningButton");
    QTest::newRow("left click on another control") << Qt::LeftButton << false;
    QTest::newRow("right click on another control") << Qt::RightButton << false;
    QTest::newRow("click on the opening button") << Qt::LeftButton << true;
}

void tst_PlaylistPopover::clickOutsideClosesAndIsSwallowed()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, onTheOpeningButton);
    Placement p;
    int groupClicks = 0;
    QObject::connect(p.group, &QPushButton::clicked, [&] { ++groupClicks; });
    // The monitors must be in place before the click, or it would go straight to the button under
    // it.
    p.openFully();
    QTest::mouseClick(onTheOpeningButton ? p.group : p.other, button);
    QVERIFY(!p.presented);
    // A press and its release count as one click outside and ask for one close.
    QCOMPARE(p.writesBack, 1);
    // The click is used up by closing. On the opening button this matters most, since a click that
    // got through there could open the popover again.
    QCOMPARE(p.otherClicks + groupClicks, 0);
    p.clock->advance(PlaylistPopoverAnchor::animationDuration);
    QCOMPARE(p.anchor->popover(), nullptr);
    QVERIFY(!p.anchor->monitorsInstalled());
    // Closed, the next click reaches its control.
    QTest::mouseClick(p.other, Qt::LeftButton);
    QCOMPARE(p.otherClicks, 1);
}

void tst_PlaylistPopover::clickInsideKeepsItOpen()
{
    Placement p;
    p.openFully();
    auto *field = p.anchor->content()->findChild<QLineEdit *>();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::mouseClick(field, Qt::RightButton);
    QVERIFY(p.presented);
    QVERIFY(p.anchor->popover()->isVisible());
}

void tst_PlaylistPopover::anotherProgramTakingTheFocusCloses()
{
    Placement p;
    p.openFully();
    // The signal is sent by hand, so the test needs no second program. The active state must not
    // close the popover, and the inactive one must.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); // another window of ours
    QVERIFY(p.presented);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!p.presented);
    p.clock->advance(PlaylistPopoverAnchor::animationDuration);
    QCOMPARE(p.anchor->popover(), nullptr);
}

void tst_PlaylistPopover::absentExternalAnchorChangesNothing()
{
    Placement p;
    p.external = true;
    p.set(true);
    p.clock->advance(1s);
    QCOMPARE(p.anchor->popover(), nullptr);
    // With nowhere to show, the wish stays on record instead of being written back as false, so a
    // later update can still fulfil it.
    QVERIFY(p.presented);
    QCOMPARE(p.writesBack, 0);
    // Registered later, the header's anchor takes the popover.
    p.externalAnchor = p.other;
    p.update();
    p.clock->advance(PlaylistPopoverAnchor::presentDelay);
    QVERIFY(p.anchor->popover()->isVisible());
    QCOMPARE(p.anchor->anchorView(), p.other);
}

void tst_PlaylistPopover::closedElsewhereWritesFalseBack()
{
    Placement p;
    p.openFully();
    p.anchor->popover()->close();
    QVERIFY(!p.presented);
    // The window was closed without the owner's doing, so the anchor has to tell it, and must do
    // so once.
    QCOMPARE(p.writesBack, 1);
    QCOMPARE(p.anchor->popover(), nullptr);
}

void tst_PlaylistPopover::removingThePlacementClosesIt()
{
    Placement p;
    p.openFully();
    QPointer<QWidget> popover = p.anchor->popover();
    // Deleted while open and watching: its monitors must go with it, whereas the popover outlives
    // it for the fade.
    delete p.anchor;
    p.clock->advance(PlaylistPopoverAnchor::animationDuration); // it fades out on its own
    QVERIFY(!popover || !popover->isVisible());
    QTest::mouseClick(p.other, Qt::LeftButton); // no monitor left behind
    QCOMPARE(p.otherClicks, 1);
    QCOMPARE(p.writesBack, 0);
    // The popover's deletion may need a pass of the event loop, so it is waited for.
    QTRY_VERIFY(!popover);
}

QTEST_MAIN(tst_PlaylistPopover)
#include "tst_PlaylistPopover.moc"
