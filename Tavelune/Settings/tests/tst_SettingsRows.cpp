#include "Tavelune/Settings/ChooseItem.h"
#include "Tavelune/Settings/LineLimitedLabel.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SettingsSwitch.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;

class tst_SettingsRows : public QObject
{
    Q_OBJECT
private slots:
    void textsAndHelp_data();
    void textsAndHelp();
    void controlKeepsItsDistanceInANarrowRow();
    void subtitleStopsAtFourLines();
    void switchWritesAndShowsTheStoredState();
    void choiceTileLeavesTheChoiceToItsCaller();
    void focusByKeysIsRinged_data();
    void focusByKeysIsRinged();
};

void tst_SettingsRows::textsAndHelp_data()
{
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("title alone") << QString() << false << "Keep on top";
    QTest::newRow("with subtitle and help")
        << "Above other windows" << true << "Keep on top, Above other windows";
}

void tst_SettingsRows::textsAndHelp()
{
    QFETCH(QString, subtitle);
    QFETCH(bool, help);
    QFETCH(QString, spoken);
    auto *control = new QWidget;
    control->setFixedSize(32, 18);
    SettingsBlockWithToggle row(QStringLiteral("Keep on top"), subtitle, Qt::AlignVCenter,
        help ? std::optional(QStringLiteral("prefs_keep_on_top_help")) : std::nullopt, control);
    row.resize(470, row.heightForWidth(470));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(row.textBlock()->accessibleName(), spoken);
    QCOMPARE(row.subtitleLabel() != nullptr, !subtitle.isEmpty());
    QCOMPARE(row.helpButton() != nullptr, help);
    if (help) {
        // The help button comes after the control, at the trailing inset.
        QCOMPARE(row.helpButton()->geometry().right(), row.width() - 1 - 8);
        QVERIFY(row.helpButton()->x() >= control->geometry().right() + 7);
        QVERIFY(row.helpButton()->accessibleName().contains(QStringLiteral("Keep on top")));
    } else {
        QCOMPARE(control->geometry().right(), row.width() - 1 - 8);
    }
}

void tst_SettingsRows::controlKeepsItsDistanceInANarrowRow()
{
    auto *control = new QWidget;
    control->setFixedSize(32, 18);
    SettingsBlockWithToggle row(
        QStringLiteral("A title long enough to wrap over several lines in a narrow row"), QString(),
        Qt::AlignTop, std::nullopt, control);
    row.resize(160, row.heightForWidth(160));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(control->x() - row.textBlock()->geometry().right() - 1 >= 16);
    // The title wraps rather than being cut.
    QVERIFY(row.titleLabel()->height() > row.titleLabel()->fontMetrics().lineSpacing());
    QCOMPARE(control->y(), 10);
}

void tst_SettingsRows::subtitleStopsAtFourLines()
{
    const QString longText = QStringLiteral("word ").repeated(200).trimmed();
    LineLimitedLabel label(longText, 4);
    const QStringList lines = label.lines(200);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    QCOMPARE(label.heightForWidth(200), 4 * label.fontMetrics().lineSpacing());
    LineLimitedLabel shortLabel(QStringLiteral("short"), 4);
    QCOMPARE(shortLabel.lines(200), QStringList { QStringLiteral("short") });
}

void tst_SettingsRows::switchWritesAndShowsTheStoredState()
{
    bool stored = false;
    bool refuses = false;
    SettingsSwitch toggle(
        QStringLiteral("Launch at login"), [&] { return stored; },
        [&](bool on) {
            if (!refuses)
                stored = on;
        });
    QCOMPARE(toggle.accessibleName(), QStringLiteral("Launch at login"));
    QVERIFY(!toggle.isChecked());
    toggle.click();
    QVERIFY(stored);
    QVERIFY(toggle.isChecked());
    // A write that fails leaves the real state on screen.
    refuses = true;
    toggle.click();
    QVERIFY(stored);
    QVERIFY(toggle.isChecked());
    // A change made elsewhere shows on refresh, without writing back.
    stored = false;
    refuses = false;
    toggle.refresh();
    QVERIFY(!toggle.isChecked());
}

void tst_SettingsRows::choiceTileLeavesTheChoiceToItsCaller()
{
    int clicks = 0;
    ChooseItem tile(
        QStringLiteral("AppIconLocationDock"), QStringLiteral("Task bar"), true, [&clicks] { ++clicks; });
    QCOMPARE(tile.accessibleName(), QStringLiteral("Task bar"));
    // A click on the chosen tile still reaches the caller and changes nothing by itself.
    tile.click();
    QCOMPARE(clicks, 1);
    QVERIFY(tile.isChoosen());
    tile.setChoosen(false);
    tile.click();
    QCOMPARE(clicks, 2);
    QVERIFY(!tile.isChoosen());
    // Dimmed until the pointer is over it.
    QCOMPARE(tile.drawnOpacity(), 0.9);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(tile.drawnOpacity(), 1.0);
    // A long caption widens the tile, so that none of it is cut off.
    ChooseItem wide(QStringLiteral("AppIconLocationDock"),
        QStringLiteral("A caption far wider than the picture"), false, [] {});
    QVERIFY(wide.sizeHint().width() >= wide.fontMetrics().horizontalAdvance(wide.text()));
    QCOMPARE(tile.sizeHint().width(), ChooseItem::pictureSize.width());
}

void tst_SettingsRows::focusByKeysIsRinged_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("dark");
    QTest::newRow("switch off, light") << "switch" << false << false;
    QTest::newRow("switch off, dark") << "switch" << false << true;
    QTest::newRow("switch on, light") << "switch" << true << false;
    QTest::newRow("switch on, dark") << "switch" << true << true;
    QTest::newRow("chosen tile, light") << "tile" << true << false;
    QTest::newRow("chosen tile, dark") << "tile" << true << true;
}

// Tab to a switch or a choice tile rings it in the focus colour, as every
// focused control of the program is ringed; a click leaves no ring. A switch
// is ringed round its track, where the ring stands out from the track's blue
// when it is on; a tile is ringed along its inside.
void tst_SettingsRows::focusByKeysIsRinged()
{
    QFETCH(QString, control);
    QFETCH(bool, on);
    QFETCH(bool, dark);
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("Before"), &window);
    before->setFocusPolicy(Qt::StrongFocus);
    QWidget *focused = nullptr;
    const bool isSwitch = control == QLatin1String("switch");
    if (isSwitch)
        focused = new SettingsSwitch(
            QStringLiteral("Launch at login"), [on] { return on; }, [](bool) {}, &window);
    else
        focused = new ChooseItem(
            QStringLiteral("AppIconLocationDock"), QStringLiteral("Both"), on, [] {}, &window);
    focused->setGeometry(QRect(QPoint(20, 40), focused->sizeHint()));
    MoreUI::setColorScheme(&window, dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);
    MoreUI::KeyboardControls::attach(window);
    window.resize(200, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // As a window opened by a click, whatever key the test pressed last.
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QRect bounds = focused->geometry();
    const QPoint probe(bounds.center().x(), isSwitch ? bounds.top() - 2 : bounds.top() + 1);
    // The ring's colour laid over what lies under it.
    const QColor under = window.grab().toImage().pixelColor(probe);
    const QColor ring = MoreUI::SystemColors::keyboardFocusIndicator(dark);
    const auto over
        = [&](int top, int bottom) { return int(top * ring.alphaF() + bottom * (1 - ring.alphaF())); };
    const QColor seen(
        over(ring.red(), under.red()), over(ring.green(), under.green()), over(ring.blue(), under.blue()));
    const auto ringed = [&] {
        const QColor edge = window.grab().toImage().pixelColor(probe);
        return std::abs(edge.red() - seen.red()) < 40 && std::abs(edge.green() - seen.green()) < 40
            && std::abs(edge.blue() - seen.blue()) < 40;
    };
    focused->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents(); // the ring follows the focus one turn later
    QVERIFY(!ringed());
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(focused->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(ringed());
}

QTEST_MAIN(tst_SettingsRows)
#include "tst_SettingsRows.moc"
