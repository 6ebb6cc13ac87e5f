/*
 * Exercises the page's background widgets and its key monitor with real widgets and simulated key
 * presses. The chrome picks its tint from the palette and paints a rounded shape. The monitor sees
 * a press before the focused field and the window's shortcuts do, and its handler's return value
 * decides whether the press goes any further. Its effect ends with its lifetime, so the scopes in
 * these tests matter.
 */
#include "LoFiPlayerKit/Page/KeyEventMonitor.h"
#include "LoFiPlayerKit/Page/VisualEffectView.h"

#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

using namespace LoFiPlayerKit;

class tst_PageChrome : public QObject
{
    Q_OBJECT
private slots:
    void tintFollowsPalette();
    void blurKeepsItsMaterial();
    void monitorSwallowsHandledKeys();
    void monitorKeepsFirstHandler();
};

void tst_PageChrome::tintFollowsPalette()
{
    ChromeBackground chrome;
    chrome.resize(200, 100);
    QPalette dark = chrome.palette();
    dark.setColor(QPalette::Window, QColor(28, 28, 30));
    chrome.setPalette(dark);
    // Darkness is judged from the Window colour alone, the one role this test changes.
    QVERIFY(chrome.isDark());
    QCOMPARE(chrome.tint(), QColor::fromRgbF(34 / 255.0, 33 / 255.0, 44 / 255.0, 0.45));
    QPalette light = dark;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    chrome.setPalette(light);
    QCOMPARE(chrome.tint(), QColor::fromRgbF(248 / 255.0, 248 / 255.0, 250 / 255.0, 0.55));
    // The corners stay clear of the rounded chrome.
    QImage image(chrome.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps Qt from filling the whole rectangle with the
    // palette colour, which would make the corner pixel opaque.
    chrome.render(&image, {}, {}, QWidget::DrawChildren);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(qAlpha(image.pixel(100, 50)) > 0);
}

void tst_PageChrome::blurKeepsItsMaterial()
{
    const LoFiPlayerKit::VisualEffectView blur(
        MoreUI::Material::hudWindow, MoreUI::BlendingMode::withinWindow);
    QCOMPARE(blur.material(), MoreUI::Material::hudWindow);
    QCOMPARE(blur.blendingMode(), MoreUI::BlendingMode::withinWindow);
    QVERIFY(!blur.followsWindowActiveState());
}

void tst_PageChrome::monitorSwallowsHandledKeys()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Space), &window);
    // With window context the shortcut could fire on Space even while the field has focus, so a
    // count of 0 below has to come from the monitor.
    shortcut->setContext(Qt::WindowShortcut);
    QSignalSpy fired(shortcut, &QShortcut::activated);
    window.show();
    field->setFocus();
    QStringList seen;
    {
        KeyEventMonitor monitor;
        // Returning true swallows the press. Only the space does so here, so "a" is recorded and
        // still typed into the field.
        monitor.update([&seen](const MoreUI::KeyboardEvent &event) {
            seen << event.characters;
            return event.characters == u" ";
        });
        QVERIFY(monitor.isInstalled());
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_A);
        QCOMPARE(field->text(), "a");
        QCOMPARE(fired.count(), 0); // the handled press never reached the shortcut
        QCOMPARE(seen, (QStringList { " ", "a" }));
    }
    QTest::keyClick(field, Qt::Key_B);
    QCOMPARE(seen.size(), 2); // removed with the monitor
    QCOMPARE(field->text(), "ab");
}

void tst_PageChrome::monitorKeepsFirstHandler()
{
    QLineEdit field;
    field.show();
    int first = 0;
    int second = 0;
    KeyEventMonitor monitor;
    monitor.update([&first](const MoreUI::KeyboardEvent &) { return ++first, false; });
    // This handler would swallow the key. The "c" arriving in the field therefore confirms, along
    // with the counters, that a second update() does not replace the first handler.
    monitor.update([&second](const MoreUI::KeyboardEvent &) { return ++second, true; });
    QTest::keyClick(&field, Qt::Key_C);
    QCOMPARE(first, 1);
    QCOMPARE(second, 0);
    QCOMPARE(field.text(), "c");
    const KeyEventMonitor never; // taken down before any update: nothing to remove
    QVERIFY(!never.isInstalled());
}

QTEST_MAIN(tst_PageChrome)
#include "tst_PageChrome.moc"
