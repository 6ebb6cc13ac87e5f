#include "MoreUI/Helpers/AccessibleAnnouncer.h"

#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QTest>

using namespace MoreUI;

class tst_AccessibleAnnouncer : public QObject
{
    Q_OBJECT
private slots:
    void anAnnouncementIsToldOnce();
};

// Told as a notification shown; once its window hides, the notification is
// no longer shown, so the window shown again tells no old news. The next
// announcement is told as the first was.
void tst_AccessibleAnnouncer::anAnnouncementIsToldOnce()
{
    QWidget window;
    auto *host = new QWidget(&window);
    window.show();
    AccessibleAnnouncer announcer(*host);
    TestSupport::AccessibleEvents told;
    const auto shownNotifications = [&told] {
        QStringList names;
        for (const TestSupport::AccessibleEvents::Event &e : told.events())
            if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
                names << e.name;
        return names;
    };
    announcer.announce(QStringLiteral("Break is over"));
    QCOMPARE(shownNotifications(), QStringList { QStringLiteral("Break is over") });
    auto *element = window.findChild<QWidget *>(QStringLiteral("accessibleAnnouncement"));
    QVERIFY(element);
    QVERIFY(element->isVisible());

    window.hide();
    window.show();
    QVERIFY(!element->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(element)->state().invisible);

    told.clear();
    announcer.announce(QStringLiteral("Focus is over"));
    QCOMPARE(shownNotifications(), QStringList { QStringLiteral("Focus is over") });
    QVERIFY(element->isVisible());
    QCOMPARE(announcer.text(), QStringLiteral("Focus is over"));
}

QTEST_MAIN(tst_AccessibleAnnouncer)
#include "tst_AccessibleAnnouncer.moc"
