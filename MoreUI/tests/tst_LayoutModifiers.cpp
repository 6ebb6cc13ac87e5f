/*
 * Checks the layout helpers by their geometry and the two graphics effects by their pixels.
 * Padding tests compare the size of the host and the place of the view inside it, and the inset
 * and font helpers are compared by value. For the effects, a Swatch of one flat colour is placed
 * in a host and rendered onto a transparent image, so that alpha alone tells a hole or a halo from
 * painted area. The glow runs on a hand-driven clock, which makes its pulse repeatable.
 */
#include "MoreUI/Helpers/GlowEffect.h"
#include "MoreUI/Helpers/LayoutModifiers.h"
#include "MoreUI/Helpers/ReverseMaskEffect.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace MoreUI;

using Sides = std::vector<Side>;

namespace {

// A widget that fills its rectangle, or a circle in it, with one colour.
class Swatch final : public QWidget
{
public:
    Swatch(QColor color, QSize size, bool round = false)
        : m_color(color)
        , m_round(round)
    {
        // The fixed size keeps the painted shape at known pixels, on which the sampling points
        // rely.
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An outline would widen the shape and blur the edge that the tests measure.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        if (m_round)
            painter.drawEllipse(rect());
        else
            painter.drawRect(rect());
    }

private:
    QColor m_color;
    bool m_round;
};

// The view rendered on a transparent image the size of `host`, effects included.
QImage rendered(QWidget *host)
{
    QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the host's own background, so pixels that no child paints keep
    // alpha 0.
    host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class tst_LayoutModifiers : public QObject
{
    Q_OBJECT
private slots:
    void sidePadding_data();
    void sidePadding();
    void edgeInsetsCountAbsentAsZero();
    void textAndFrames();
    void reverseMaskCutsAHole();
    void glowPulsesBehindTheView();
};

void tst_LayoutModifiers::sidePadding_data()
{
    QTest::addColumn<Sides>("sides");
    QTest::addColumn<QRect>("viewInHost"); // the 50 x 30 view inside the host it gets
    QTest::addColumn<QSize>("host");
    QTest::newRow("left") << Sides { Side::left } << QRect(8, 0, 50, 30) << QSize(58, 30);
    QTest::newRow("top and left") << Sides { Side::top, Side::left } << QRect(8, 8, 50, 30) << QSize(58, 38);
    // Padding on the far sides enlarges the host to 50 + 8 by 30 + 8 but leaves the view at the
    // origin.
    QTest::newRow("right and bottom")
        << Sides { Side::bottom, Side::right } << QRect(0, 0, 50, 30) << QSize(58, 38);
    // A side named twice is padded once: the host is 58 wide, not 66.
    QTest::newRow("left twice") << Sides { Side::left, Side::left } << QRect(8, 0, 50, 30) << QSize(58, 30);
    QTest::newRow("top") << Sides { Side::top } << QRect(0, 8, 50, 30) << QSize(50, 38);
    QTest::newRow("all") << Sides { Side::all } << QRect(8, 8, 50, 30) << QSize(66, 46);
    QTest::newRow("the four") << Sides { Side::top, Side::bottom, Side::left, Side::right }
                              << QRect(8, 8, 50, 30) << QSize(66, 46);
}

void tst_LayoutModifiers::sidePadding()
{
    QFETCH(Sides, sides);
    auto *view = new QWidget;
    view->setFixedSize(50, 30);
    // The view ends up inside the returned host, so owning the host is enough to free both.
    std::unique_ptr<QWidget> host(paddingAlt(view, sides, 8));
    QVERIFY(host.get() != view);
    host->resize(host->sizeHint());
    // Showing the host makes its layout place the view; before that the positions read below would
    // not be settled.
    host->show();
    QTEST(host->size(), "host");
    QTEST(QRect(view->mapTo(host.get(), QPoint()), view->size()), "viewInHost");

    // With no sides there is nothing to wrap, and the very same pointer comes back. That is why a
    // view on the stack will do here.
    QWidget plain;
    QCOMPARE(paddingAlt(&plain, {}, 8), &plain);
}

void tst_LayoutModifiers::edgeInsetsCountAbsentAsZero()
{
    QCOMPARE(edgeInsets(std::nullopt, 5.0, std::nullopt), QMarginsF(0, 5, 0, 0));
    // QMarginsF takes left, top, right, bottom, so the first value is used for left and right and
    // the second for top and bottom.
    QCOMPARE(edgeInsets(3.0, 4.0), QMarginsF(3, 4, 3, 4));
    // Here the first value is the vertical one, used for top and bottom, followed by leading and
    // trailing; the absent leading inset becomes 0.
    QCOMPARE(edgeInsetsLeadingTrailing(2.0, std::nullopt, 7.0), QMarginsF(0, 2, 7, 2));
}

void tst_LayoutModifiers::textAndFrames()
{
    QLabel label(QStringLiteral("Focus"));
    QCOMPARE(letterSpacing(&label, 1.5)->font().letterSpacing(), 1.5);
    QCOMPARE(label.font().letterSpacingType(), QFont::AbsoluteSpacing);
    QWidget view;
    // A small limit is set first to show that fillParent lifts it; QWIDGETSIZE_MAX is Qt's value
    // for no limit.
    view.setMaximumSize(20, 20);
    fillParent(&view);
    QCOMPARE(view.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void tst_LayoutModifiers::reverseMaskCutsAHole()
{
    for (const QPointF offset : { QPointF(), QPointF(10, 0) }) {
        QWidget host;
        host.resize(100, 100);
        auto *square = new Swatch(Qt::red, QSize(100, 100));
        square->setParent(&host);
        maskReverse(square, Qt::AlignCenter, offset, new Swatch(Qt::black, QSize(20, 20), true));
        host.show();
        const QImage image = rendered(&host);
        // The circle has a radius of 10 about this point. With the offset of 10 the centre is 60,
        // so 67 lies inside the hole and 72 outside.
        const int cx = 50 + int(offset.x());
        QCOMPARE(qAlpha(image.pixel(cx, 50)), 0); // the middle of the hole
        QCOMPARE(qAlpha(image.pixel(cx + 7, 50)), 0);
        QCOMPARE(image.pixelColor(cx + 12, 50), QColor(Qt::red)); // just outside it
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(image.pixelColor(95, 95), QColor(Qt::red));
    }
}

void tst_LayoutModifiers::glowPulsesBehindTheView()
{
    // Declared before the host so that it outlives the effect, which the square owns and which
    // goes when the host is destroyed.
    ManualAnimationClock clock;
    QWidget host;
    host.resize(120, 120);
    auto *square = new Swatch(Qt::white, QSize(40, 40));
    square->setParent(&host);
    square->move(40, 40);
    auto *glow = new GlowEffect(10, 1, square, clock);
    square->setGraphicsEffect(glow);
    host.show();
    // Brightness of the halo 6 pixels outside the square's right edge.
    const auto halo = [&host] { return qAlpha(rendered(&host).pixel(86, 60)); };
    const int full = halo();
    // Makes sure there is a visible halo before its changes are compared.
    QVERIFY(full > 20);
    QCOMPARE(rendered(&host).pixelColor(60, 60), QColor(Qt::white)); // the view itself on top
    clock.advance(1.0);
    QCOMPARE(glow->phase(), 1.0);
    const int faint = halo();
    QVERIFY2(faint < full, qPrintable(QStringLiteral("%1 vs %2").arg(faint).arg(full)));
    clock.advance(1.0); // and back
    QCOMPARE(glow->phase(), 0.0);
    QCOMPARE(halo(), full);
}

QTEST_MAIN(tst_LayoutModifiers)
#include "tst_LayoutModifiers.moc"
