/*
 * Checks colour picking through the desktop portal against a fake portal that the test itself puts
 * on the session bus. publish() registers the fake and takes the portal's bus name, a case sets
 * the reply it wants, and await() turns the sampler's future into an Outcome that the case polls
 * while events are processed. cleanup() withdraws the fake after each case and each data row; the
 * first case counts on a bus where no portal answers.
 */
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/ZeqColorSampler/CPModel.h"
#include "MoreUI/ZeqColorSampler/ColorPipetteBtn.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSampler.h"

#include "Platform/PortalColorPicker.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>

#include <limits>

using namespace MoreUI;

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Packs three doubles as one D-Bus structure, the form in which the portal carries a colour.
// Nothing is checked here, so a row can send NaN or values outside 0 to 1.
QVariant colorArgument(double r, double g, double b)
{
    QDBusArgument argument;
    argument.beginStructure();
    argument << r << g << b;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// The portal's Screenshot interface: PickColor answers on the request's path,
// once the call has returned, with `response` and `results`.
class FakeScreenshotPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version MEMBER version)
public:
    uint version = 2;
    // answer() reads response and results when it sends, so a case can still fill them in after
    // the request is out.
    uint response = 0;
    QVariantMap results;
    bool answers = true;
    int calls = 0;
    QString lastRequest;

    // The connection decides which sender name the bus stamps on the signal, so a case can answer
    // as somebody other than the portal.
    void answer(const QString &path, QDBusConnection bus = QDBusConnection::sessionBus())
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        bus.send(signal);
    }

public slots:
    QDBusObjectPath PickColor(const QString &, const QVariantMap &options)
    {
        ++calls;
        // The request path holds the caller's unique bus name without its colon and with dots made
        // underscores: ":1.42" becomes "1_42". It is taken from this process's own session
        // connection, so it fits a caller that shares that connection.
        QString sender = QDBusConnection::sessionBus().baseService().mid(1);
        sender.replace(u'.', u'_');
        lastRequest = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                          .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        if (answers)
            QMetaObject::invokeMethod(
                this, [this, path = lastRequest] { answer(path); }, Qt::QueuedConnection);
        return QDBusObjectPath(lastRequest);
    }
};

// An awaited sample(): nothing yet, or its result. The future is kept, as
// an awaiting caller keeps it.
struct Outcome : std::optional<std::optional<QColor>>
{
    ZeqColorSampler::SampleFuture future;
};

// The callback writes through a plain pointer, so the caller, who owns the returned Outcome, must
// keep it until the future has settled. A cancelled pick is a set outer optional that holds an
// empty inner one.
Outcome *await(ZeqColorSampler::SampleFuture future)
{
    auto *outcome = new Outcome;
    outcome->future = future;
    future->onSuccess([outcome](const std::optional<QColor> &color) { outcome->emplace(color); });
    return outcome;
}

} // namespace

class tst_ZeqColorSamplerPortal : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void withoutPortalNothingCanBePicked();
    void anOldPortalDoesNotCount();
    void portalAnswers_data();
    void portalAnswers();
    void aForgedAnswerIsIgnored();
    void aSecondSampleCancelsTheFirst();
    void eyedropperWritesPickedColourOnly();

private:
    FakeScreenshotPortal &publish();
    std::unique_ptr<FakeScreenshotPortal> m_portal;
};

FakeScreenshotPortal &tst_ZeqColorSamplerPortal::publish()
{
    m_portal = std::make_unique<FakeScreenshotPortal>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so whoever sees the name on the bus finds the
    // object behind it.
    const bool registered = bus.registerObject(
        portalPath, m_portal.get(), QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    const bool named = bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    // registerService() fails when another process holds the name; going on would test that portal
    // instead of the fake.
    if (!registered || !named)
        qFatal("the fake portal could not take the portal's name");
    return *m_portal;
}

void tst_ZeqColorSamplerPortal::cleanup()
{
    // The name goes first and the object is destroyed last, so the bus does not lead to a dead
    // object. Both must be released before publish() can register again.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(portalPath);
    m_portal.reset();
}

void tst_ZeqColorSamplerPortal::withoutPortalNothingCanBePicked()
{
    QVERIFY(!ZeqColorSampler::isAvailable());
    // Without a portal the future still settles, with no colour, so an awaiting caller is not left
    // hanging.
    std::unique_ptr<Outcome> outcome(await(ZeqColorSampler::sample()));
    QTRY_VERIFY(outcome->has_value());
    QVERIFY(!outcome->value().has_value());
    QVERIFY(!ZeqColorSampler::shared().selectionHandlerBlock());

    CPModel model;
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::blue));
    ColorPipetteBtn button(model, color);
    QVERIFY(!button.isEnabled());
    QCOMPARE(button.toolTip(), localized(QStringLiteral("color_sampler_unavailable")));
}

void tst_ZeqColorSamplerPortal::anOldPortalDoesNotCount()
{
    // The version changes in place, under the same object and name, so the second check passes
    // only if isAvailable() reads the property again.
    publish().version = 1;
    QVERIFY(!ZeqColorSampler::isAvailable());
    m_portal->version = 2;
    QVERIFY(ZeqColorSampler::isAvailable());
}

void tst_ZeqColorSamplerPortal::portalAnswers_data()
{
    QTest::addColumn<uint>("response");
    QTest::addColumn<QVariant>("color");
    QTest::addColumn<QColor>("picked"); // invalid: none
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("a colour") << 0u << colorArgument(0.2, 0.4, 1) << QColor::fromRgbF(0.2f, 0.4f, 1.0f);
    // Each channel is clamped by itself: -0.5 becomes 0, while 1.5 and infinity become 1.
    QTest::newRow("out of range, clamped")
        << 0u << colorArgument(-0.5, 1.5, inf) << QColor::fromRgbF(0, 1, 1);
    // NaN has no nearest valid value, so one such channel refuses the whole colour.
    QTest::newRow("not a number, refused") << 0u << colorArgument(0.1, nan, 0.2) << QColor();
    // A valid colour comes along with the non-zero responses, to show that the response code alone
    // refuses it.
    QTest::newRow("cancelled by the user") << 1u << colorArgument(0.2, 0.4, 1) << QColor();
    QTest::newRow("ended otherwise") << 2u << colorArgument(0.2, 0.4, 1) << QColor();
    QTest::newRow("no colour at all") << 0u << QVariant() << QColor();
    QTest::newRow("a colour of another shape") << 0u << QVariant(QStringLiteral("#ff0000")) << QColor();
}

void tst_ZeqColorSamplerPortal::portalAnswers()
{
    QFETCH(uint, response);
    QFETCH(QVariant, color);
    QFETCH(QColor, picked);
    FakeScreenshotPortal &portal = publish();
    portal.response = response;
    if (color.isValid())
        portal.results.insert(QStringLiteral("color"), color);
    std::unique_ptr<Outcome> outcome(await(ZeqColorSampler::sample()));
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(portal.calls, 1);
    QCOMPARE(outcome->value().value_or(QColor()), picked);
    // The desktop's picker is also what selectColor() shows.
    std::optional<std::optional<QColor>> selected;
    ZeqColorSampler::selectColor([&](std::optional<QColor> c) { selected = c; });
    QTRY_VERIFY(selected.has_value());
    QCOMPARE(portal.calls, 2);
    QCOMPARE(selected->value_or(QColor()), picked);
}

void tst_ZeqColorSamplerPortal::aForgedAnswerIsIgnored()
{
    FakeScreenshotPortal &portal = publish();
    portal.answers = false;
    portal.results.insert(QStringLiteral("color"), colorArgument(1, 0, 0));
    std::unique_ptr<Outcome> outcome(await(ZeqColorSampler::sample()));
    // lastRequest is empty until PickColor has run, so the call is awaited before its path is
    // used.
    QTRY_COMPARE(portal.calls, 1);
    // Someone else on the bus answers on the request's path: not the portal.
    QDBusConnection forger
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("forger"));
    QVERIFY(forger.isConnected());
    portal.answer(portal.lastRequest, forger);
    // The same answer on another path from the portal itself.
    portal.answer(portal.lastRequest + QStringLiteral("x"));
    QTest::qWait(200); // a wrongly taken answer would arrive well within this
    QVERIFY(!outcome->has_value());
    // Green replaces the red of the earlier answers, so the final comparison also shows which
    // answer was taken.
    portal.results.insert(QStringLiteral("color"), colorArgument(0, 1, 0));
    portal.answer(portal.lastRequest);
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(outcome->value(), std::optional(QColor::fromRgbF(0, 1, 0)));
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));
}

void tst_ZeqColorSamplerPortal::aSecondSampleCancelsTheFirst()
{
    FakeScreenshotPortal &portal = publish();
    portal.answers = false;
    std::unique_ptr<Outcome> first(await(ZeqColorSampler::sample()));
    QTRY_COMPARE(portal.calls, 1);
    std::unique_ptr<Outcome> second(await(ZeqColorSampler::sample()));
    QTRY_VERIFY(first->has_value());
    QVERIFY(!first->value().has_value());
    // lastRequest names the second request only once this call has arrived; an earlier answer
    // would go to the first request's path.
    QTRY_COMPARE(portal.calls, 2);
    portal.results.insert(QStringLiteral("color"), colorArgument(0, 0, 1));
    portal.answer(portal.lastRequest);
    QTRY_VERIFY(second->has_value());
    QCOMPARE(second->value(), std::optional(QColor::fromRgbF(0, 0, 1)));
}

void tst_ZeqColorSamplerPortal::eyedropperWritesPickedColourOnly()
{
    FakeScreenshotPortal &portal = publish();
    CPModel model;
    Vodoziriru::Published<QColor> color(nullptr, QColor(Qt::blue));
    ColorPipetteBtn button(model, color);
    QVERIFY(button.isEnabled());
    portal.response = 1; // the user cancels
    button.click();
    QTRY_COMPARE(portal.calls, 1);
    // The run must be over before the colour is compared, since an untouched blue would also pass
    // while the answer is still on its way.
    QTRY_VERIFY(!ZeqColorSampler::shared().selectionHandlerBlock());
    QCOMPARE(color.get(), QColor(Qt::blue));
    portal.response = 0;
    portal.results.insert(QStringLiteral("color"), colorArgument(1, 0.5, 0));
    button.click();
    QTRY_COMPARE(color.get(), QColor::fromRgbF(1, 0.5f, 0));
}

QTEST_MAIN(tst_ZeqColorSamplerPortal)
#include "tst_ZeqColorSamplerPortal.moc"
