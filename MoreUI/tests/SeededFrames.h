#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QTest>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

// Three backgrounds from `make(clock, seed)`, two of one seed and one of
// another, shown at 400x300 on one clock. `seconds` later the two of one
// seed paint the same picture, which differs from their first one and from
// the other seed's.
inline void compareSeededFrames(
    const std::function<std::unique_ptr<QWidget>(const MoreUI::AnimationClock &, quint32)> &make,
    double seconds)
{
    MoreUI::ManualAnimationClock clock;
    const std::array<std::unique_ptr<QWidget>, 3> views { make(clock, 7), make(clock, 7), make(clock, 8) };
    for (const std::unique_ptr<QWidget> &view : views) {
        view->resize(400, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    const QImage start = views[0]->grab().toImage();
    clock.advance(seconds);
    const QImage later = views[0]->grab().toImage();
    QCOMPARE(later, views[1]->grab().toImage());
    QVERIFY(later != start); // it moved
    QVERIFY(later != views[2]->grab().toImage()); // and another seed differs
}
