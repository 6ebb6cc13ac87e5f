/*
 * Tests helpers that add behaviour or decoration to an existing widget: phase callbacks, hover
 * cursors, help texts, drag data, blurred backgrounds, centring and a glass card. Most checks
 * apply a helper to a plain widget, cause an event or a resize, and read the visible outcome
 * through Qt's own interfaces. The hover cursor needs turns of the event loop, while the card's
 * fade moves on a manual clock.
 */
#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Helpers/BackgroundBlur.h"
#include "MoreUI/Helpers/Cursor.h"
#include "MoreUI/Helpers/DragAsText.h"
#include "MoreUI/Helpers/ScenePhase.h"
#include "MoreUI/Helpers/VisionOSStyleView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>

using namespace MoreUI;

class tst_ViewModifiers : public QObject
{
    Q_OBJECT
private slots:
    void scenePhaseRunsOnEnteringItsPhaseOnly();
    void hoverCursorPushesAndPopsOneTurnLater();
    void helpTextIsShownVerbatim();
    void dragTextSpacing();
    void blurredBackgroundLiesUnderTheContent();
    void centringWrappers();
    void glassCardPadsClipsAndFadesIn();
};

void tst_ViewModifiers::scenePhaseRunsOnEnteringItsPhaseOnly()
{
    QWidget view;
    ScenePhaseSource source;
    int ran = 0;
    onScenePhaseChange(
        &view, ScenePhase::background, [&] { ++ran; }, source);
    source.setPhase(ScenePhase::inactive);
    QCOMPARE(ran, 0);
    source.setPhase(ScenePhase::background);
    QCOMPARE(ran, 1);
    // Setting the same phase again is no new entry, and leaving it for another does not count
    // either.
    source.setPhase(ScenePhase::background);
    source.setPhase(ScenePhase::active);
    QCOMPARE(ran, 1);
}

void tst_ViewModifiers::hoverCursorPushesAndPopsOneTurnLater()
{
    QWidget view;
    setHoverCursorPointingHand(&view);
    // The override cursor is an application-wide stack. The second round starts by finding it
    // empty, so it fails if the first round left a push without its pop.
    for (int round = 0; round < 2; ++round) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&view, &enter);
        // Nothing is pushed while the event is being handled; QTRY_VERIFY then runs the event loop
        // until the cursor appears.
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_VERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
    }
}

void tst_ViewModifiers::helpTextIsShownVerbatim()
{
    QWidget view;
    setHelpVerbatim(&view, QStringLiteral("main_ctx_minutes.%lld <b>x</b>"));
    // The markup must be escaped, or the tool tip would show a bold x instead of the tags, and the
    // %lld must not be taken as a format.
    QVERIFY(view.toolTip().contains(QStringLiteral("main_ctx_minutes.%lld &lt;b&gt;x&lt;/b&gt;")));
    // The description is the plain text, without the tool tip's markup.
    QCOMPARE(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Description),
        QStringLiteral("main_ctx_minutes.%lld <b>x</b>"));
}

void tst_ViewModifiers::dragTextSpacing()
{
    QCOMPARE(dragText("abc", true), QStringLiteral(" abc "));
    QCOMPARE(dragText("abc", false), QStringLiteral("abc"));
    // The caller owns the data, as no QDrag takes it over here.
    std::unique_ptr<QMimeData> data(dragMimeData("abc", true));
    QCOMPARE(data->text(), QStringLiteral(" abc "));
}

void tst_ViewModifiers::blurredBackgroundLiesUnderTheContent()
{
    QWidget view;
    auto *label = new QLabel("content", &view);
    VisualEffectView *plain
        = backgroundGaussianBlur(&view, BlendingMode::withinWindow, GausianMaterial::m2_menu);
    view.resize(120, 40);
    view.show();
    QCOMPARE(plain->geometry(), QRect(0, 0, 120, 40));
    // Qt keeps child widgets in stacking order, lowest first. The label was made earlier, so the
    // background has to be moved beneath it.
    QCOMPARE(view.children().indexOf(plain) < view.children().indexOf(label), true);
    QCOMPARE(plain->material(), Material::menu);
    QVERIFY(plain->findChildren<QWidget *>().isEmpty());
    VisualEffectView *tinted = backgroundGaussianBlur(
        &view, BlendingMode::withinWindow, GausianMaterial::m2_menu, QColor(255, 0, 0));
    // The tint is one extra child over the effect. Being opaque, this red hides the material
    // completely, so the pixel is exact.
    QCOMPARE(tinted->findChildren<QWidget *>().size(), 1);
    QCOMPARE(tinted->grab().toImage().pixelColor(60, 20), QColor(255, 0, 0));
}

void tst_ViewModifiers::centringWrappers()
{
    auto *box = new QWidget;
    box->setFixedSize(40, 20);
    std::unique_ptr<QWidget> row(centredHoriz(box));
    row->resize(300, 20);
    row->show();
    // The box starts at (300 - 40) / 2 = 130 and its last pixel is 169. QRect::center() halves the
    // sum in whole numbers, giving 149 rather than 150.
    QCOMPARE(box->geometry().center().x(), 149);
    auto *tall = new QWidget;
    tall->setFixedSize(20, 40);
    std::unique_ptr<QWidget> column(centredVert(tall));
    column->resize(20, 300);
    column->show();
    QCOMPARE(tall->geometry().center().y(), 149);
}

void tst_ViewModifiers::glassCardPadsClipsAndFadesIn()
{
    // Declared before the card, which refers to it, so that it outlives the card.
    ManualAnimationClock clock;
    auto *content = new QWidget;
    content->setMinimumSize(200, 120);
    content->resize(200, 120);
    VisionOSStyleView card(content, nullptr, clock);
    card.resize(card.sizeHint());
    // The padding is 25 on each side: 200 + 50 by 120 + 50.
    QCOMPARE(card.size(), QSize(250, 170));
    card.show();
    QCOMPARE(content->geometry(), QRect(25, 25, 200, 120));
    QVERIFY(!content->mask().contains(QPoint(1, 1)));
    QVERIFY(content->mask().contains(QPoint(100, 60)));
    // Card point (26, 26) is content point (1, 1), which the rounded mask cuts off, so the corner
    // takes no clicks for the content either.
    QCOMPARE(card.childAt(26, 26), nullptr);
    QCOMPARE(card.childAt(125, 85), content);
    QCOMPARE(card.shownValue(), 0.0);
    clock.advance(0.15);
    // Half of a 0.3 s fade, which starts from 0 although the card is already shown.
    QCOMPARE(card.shownValue(), 0.5);
    clock.advance(0.15);
    QCOMPARE(card.shownValue(), 1.0);
}

QTEST_MAIN(tst_ViewModifiers)
#include "tst_ViewModifiers.moc"
