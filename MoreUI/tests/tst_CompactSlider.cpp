/*
 * Drives a real CompactSlider with synthetic hover, wheel, mouse and key events and judges it by
 * the pixels it paints, its value and the edits it signals. A style with fixed, strongly different
 * colours lets one grabbed pixel tell which layer is on top. The first test walks one slider from
 * idle through hovered to dragged, so its steps depend on their order. The second collects emitted
 * edits, then disables the slider and expects no further change.
 */
#include "MoreUI/Controls/CompactSlider.h"

#include <QEnterEvent>
#include <QTest>

using namespace MoreUI;

namespace {

// Red on black, fill at half opacity and full while dragged.
class RedStyle final : public CompactSliderStyle
{
public:
    // Ignores both arguments, so the differences between idle, hovered and dragged pixels come
    // from the slider's own painting and not from the style.
    CompactSliderLook look(const CompactSlider &, const CompactSliderConfiguration &) const override
    {
        CompactSliderLook look;
        look.accent = QColor(0, 0, 255);
        look.secondary = QColor(255, 0, 0);
        // Red at half opacity over black gives 255 * 0.5 = 127.5, which shows up as the 128
        // expected below.
        look.fillOpacity = 0.5;
        look.focusedFillOpacity = 1.0;
        look.handleOpacity = 1.0;
        look.background = Qt::black;
        return look;
    }
};

void hover(CompactSlider &slider, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&slider, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&slider, &leave);
    }
}

QColor at(CompactSlider &slider, int x, int y)
{
    return slider.grab().toImage().pixelColor(x, y);
}

void wheel(CompactSlider &slider, int angle)
{
    // The pixel delta stays empty, so the slider has only the angle to go by. Qt counts 120 as one
    // wheel notch.
    QWheelEvent event(QPointF(50, 10), QPointF(50, 10), QPoint(), QPoint(0, angle), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &event);
}

} // namespace

class tst_CompactSlider : public QObject
{
    Q_OBJECT
private slots:
    void fillHandleAndScaleFollowTheState();
    void wheelStepsAndDisabledTakesNothing();
};

void tst_CompactSlider::fillHandleAndScaleFollowTheState()
{
    CompactSlider slider;
    slider.setSliderStyle(std::make_shared<RedStyle>());
    slider.setStep(0.25f);
    slider.setHandleAndScaleOnHoverOnly(true);
    // At 100 pixels wide, x / 100 is the value under a pixel. With 0.5 set, x = 25 lies in the
    // fill, 75 beyond it and 49 at its end, where the handle goes.
    slider.resize(100, 20);
    slider.setValue(0.5f);
    slider.show();

    QCOMPARE(at(slider, 25, 10), QColor(128, 0, 0)); // fill at half opacity
    QCOMPARE(at(slider, 75, 10), QColor(0, 0, 0));
    QCOMPARE(at(slider, 49, 10), QColor(128, 0, 0)); // no handle until hovered
    QCOMPARE(at(slider, 75, 18), QColor(0, 0, 0)); // nor a scale

    hover(slider, true);
    QCOMPARE(at(slider, 49, 10), QColor(255, 0, 0));
    QCOMPARE(at(slider, 75, 18).red(), 128); // a scale mark at 0.75
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(slider.isDragging());
    QCOMPARE(at(slider, 25, 10), QColor(255, 0, 0)); // the focused fill
    QCOMPARE(at(slider, 49, 10), QColor(0, 0, 255)); // the accent on the handle
    QCOMPARE(slider.value(), 0.5f); // the pointer alone sets no value
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(!slider.isDragging());
}

void tst_CompactSlider::wheelStepsAndDisabledTakesNothing()
{
    CompactSlider slider;
    slider.setSliderStyle(std::make_shared<RedStyle>());
    slider.setStep(0.25f);
    slider.resize(100, 20);
    slider.show();
    QList<float> edits;
    connect(&slider, &CompactSlider::valueEdited, [&edits](float v) { edits << v; });
    wheel(slider, 60);
    wheel(slider, 60); // two half notches make one
    // Five notches of 0.25 from 0.25 would reach 1.5. The value stops at 1.0 and the whole turn
    // reports a single edit.
    wheel(slider, 120 * 5);
    QCOMPARE(edits, (QList<float> { 0.25f, 1.0f }));

    slider.setEnabled(false);
    // Equal red, green and blue mean grey: the disabled slider still paints its fill here, but
    // without the style's red.
    const QColor fill = at(slider, 49, 10);
    QCOMPARE(fill.red(), fill.green());
    QCOMPARE(fill.green(), fill.blue());
    QVERIFY(fill.red() > 0);
    QTest::keyClick(&slider, Qt::Key_Left);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(!slider.isDragging());
    QCOMPARE(slider.value(), 1.0f);
    QCOMPARE(edits.size(), 2);
}

QTEST_MAIN(tst_CompactSlider)
#include "tst_CompactSlider.moc"
