/*
 * Sets up a button for pixel tests and drives it with synthetic events. A test hovers, presses or
 * releases, moves the clock to the moment it cares about, then reads pixels from a fresh rendering
 * and compares them with some tolerance. No real time has to pass for an animation to finish.
 */
#pragma once

#include "MoreUI/Painting/StyledButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

// A styled button whose label is a black 100 x 40 block inside 10-pixel
// margins, on white, timed by a clock the test moves.
struct ButtonTestKit
{
    explicit ButtonTestKit(std::shared_ptr<MoreUI::ButtonStyle> style)
        : button(std::move(style))
    {
        // Block and margins together span 120 x 60, so the (60, 30) used by the events below is
        // their middle.
        button.setLabelPainter(
            [](QPainter &p, const QRectF &r) { p.fillRect(r, Qt::black); }, QSize(100, 40));
        button.setLabelMargins(QMargins(10, 10, 10, 10));
        button.setAnimationClock(clock);
        QPalette palette = button.palette();
        palette.setColor(QPalette::Button, Qt::white);
        button.setPalette(palette);
        button.setAutoFillBackground(true);
        button.resize(button.sizeHint());
        button.show();
    }

    void hover(bool inside)
    {
        if (inside) {
            // Sent straight to the button, so the real pointer's place doesn't matter.
            QEnterEvent enter(QPointF(60, 30), QPointF(60, 30), QPointF(60, 30));
            QApplication::sendEvent(&button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&button, &leave);
        }
    }
    void press() { QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(60, 30)); }
    void release() { QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 30)); }
    // Three seconds on the manual clock, meant to outlast the style's animations.
    void settle() { clock.advance(3); }
    QColor pixel(int x, int y) { return button.grab().toImage().pixelColor(x, y); }
    // Equal within the rounding of 8-bit opacity and blending.
    static bool near(const QColor &actual, const QColor &expected)
    {
        // Each channel may be off by 4: 128 matches 132 but not 133. Alpha isn't compared.
        const bool close = std::abs(actual.red() - expected.red()) <= 4
            && std::abs(actual.green() - expected.green()) <= 4
            && std::abs(actual.blue() - expected.blue()) <= 4;
        if (!close)
            qWarning() << "colour" << actual.name() << "expected" << expected.name();
        return close;
    }

    // Declared before the button, so it is built first and destroyed last: the button is given
    // this clock and must not outlive it.
    MoreUI::ManualAnimationClock clock;
    MoreUI::StyledButton button;
};
