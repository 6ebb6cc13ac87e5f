/*
 * Drives the whole onboarding card through clicks, keys and direct calls, and checks the widgets,
 * the config file, the autostart entry and the analytics calls that result. Shared state is
 * global, so init() puts it back to a first run before each test and each data row. Flow then
 * shows a card on a hand-driven animation clock, which keeps a page at the start of its push until
 * the test advances it. Announcements run on a real timer instead, so they are awaited with QTRY
 * macros.
 */
#include "Tavelune/Onboarding/CardChrome.h"
#include "Tavelune/Onboarding/PreludeActionRow.h"
#include "Tavelune/Onboarding/PreludePageIndicator.h"
#include "Tavelune/Onboarding/PreludeScreenChrome.h"
#include "Tavelune/Onboarding/PreludeSettingsView.h"
#include "Tavelune/Onboarding/PreludeView.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"
#include "Tavelune/Shell/ShortcutRecorder.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include "Platform/UserDefaults.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;

namespace {

// Stands in for the shared analytics service and keeps what it is told. An event is stored as its
// name followed by one "key=value" string per parameter, so one list comparison covers names,
// values and order; the time is dropped.
class RecordingAnalytics final : public AnalyticsService
{
public:
    void trackWithParameters(const QString &event, const QList<std::pair<QString, QString>> &parameters,
        const QDateTime &) override
    {
        events << event;
        for (const auto &[key, value] : parameters)
            events << key + u'=' + value;
    }
    void setEnabled(bool enabled) override { this->enabled = enabled; }
    QStringList events;
    // Empty until setEnabled() is called, which lets a test tell "never told" from "told false".
    std::optional<bool> enabled;
};

} // namespace

// The onboarding flow: its two pages, the keys, the recorder's hold on the
// primary button, and what finishing stores.
class tst_Prelude : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void titleAndSubtitleTexts_data();
    void titleAndSubtitleTexts();
    void pageSwitchClampsAndKeys();
    void recordingHoldsThePrimaryButton();
    void closingOnTheWelcomePageFinishes();
    void welcomePageKeepsItsGapsInEveryLanguage();
    void finishingFromSettingsAppliesTheChoices_data();
    void finishingFromSettingsAppliesTheChoices();
    void storedSwitchesWriteAtOnceAndFollowTheSettings();
    void indicatorShowsThePage();

private:
    struct Flow
    {
        // The view gets a reference to the clock, so clock must stay declared before view: it is
        // then built first and destroyed last. The window is made active because focus checks such
        // as the one in goBack() depend on QApplication::focusWidget().
        explicit Flow(const QString &entry, GlobalShortcuts &shortcuts, int page = 0)
            : view(page, Platform::LaunchAtLogin(entry, QStringLiteral("/usr/bin/tavelune")), shortcuts,
                nullptr, clock)
        {
            view.show();
            QApplication::setActiveWindow(&view);
        }
        MoreUI::ManualAnimationClock clock;
        PreludeView view;
    };

    // Gives null while the welcome page is showing. The pointer is good only until the next page
    // change, so tests ask again after goTo() or goBack().
    PreludeSettingsView *settingsPage(const Flow &flow)
    {
        return qobject_cast<PreludeSettingsView *>(flow.view.page());
    }

    QTemporaryDir m_dir;
    QString m_entry;
    std::shared_ptr<RecordingAnalytics> m_analytics;
    std::unique_ptr<GlobalShortcuts> m_shortcuts;
};

void tst_Prelude::initTestCase()
{
    // Switched on before the first object is created, so that whatever asks QStandardPaths for a
    // location gets the test directories and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_shortcuts = std::make_unique<GlobalShortcuts>();
}

// Qt Test calls this before every test function and every data row. A fresh recorder drops the
// events of the previous run, and the entry file is removed so that its existence later proves
// that this run wrote it.
void tst_Prelude::init()
{
    m_entry = m_dir.filePath(QStringLiteral("autostart/tavelune.desktop"));
    QFile::remove(m_entry);
    m_analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::setShared(m_analytics);
    Platform::UserDefaults::standard().removeObject(PreludeSettingsView::disclosureSeenKey());
    // The tests lean on the defaults of ConfigFile: first run, the menu bar switch and analytics
    // all start as true.
    ConfigFile::setStored(ConfigFile {});
}

void tst_Prelude::titleAndSubtitleTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("colored");
    QTest::addColumn<QString>("html");
    // Only the first "Tav" is coloured; the second stays in the plain span. The markup characters
    // around it must come out escaped, or a title could break the HTML.
    QTest::newRow("coloured part") << "Hi <Tav> & Tav"
                                   << "Tav"
                                   << "<span style=\"color:#ffffffff\">Hi &lt;</span>"
                                      "<span style=\"color:#ffff0000\">Tav</span>"
                                      "<span style=\"color:#ffffffff\">&gt; &amp; Tav</span>";
    // A coloured part that the title does not contain leaves one plain span and no empty ones.
    QTest::newRow("absent part") << "Welcome"
                                 << "tav"
                                 << "<span style=\"color:#ffffffff\">Welcome</span>";
}

void tst_Prelude::titleAndSubtitleTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, colored);
    QFETCH(QString, html);
    QCOMPARE(PreludeScreenChrome::titleHtml(title, colored, Qt::white, Qt::red), html);
    // Tabs, line breaks and runs of spaces each become one space, and both ends are trimmed.
    QCOMPARE(PreludeScreenChrome::oneParagraph(QStringLiteral(" One\t\n\n  two \r\nthree\n")),
        QStringLiteral("One two three"));
}

void tst_Prelude::pageSwitchClampsAndKeys()
{
    Flow flow(m_entry, *m_shortcuts);
    // On the first page going back folds -1 to page 0, so the card must neither change page nor
    // close.
    QTest::keyClick(&flow.view, Qt::Key_Escape);
    QCOMPARE(flow.view.pageIndex(), 0);
    QVERIFY(flow.view.isVisible());
    QCOMPARE(flow.view.accessibleName(), MoreUI::localized(QStringLiteral("prelude_welcome_main_title")));

    QTest::keyClick(&flow.view, Qt::Key_Return);
    QCOMPARE(flow.view.pageIndex(), 1);
    QVERIFY(flow.view.goingForward());
    QVERIFY(settingsPage(flow));
    QCOMPARE(flow.view.accessibleName(), MoreUI::localized(QStringLiteral("prelude_settings_main_title")));
    // The new page's title is spoken once the page has come in, as a notification shown.
    QCOMPARE(flow.view.announcer().text(), QString());
    // The title comes 450 ms after the change from a QTimer, which the manual clock does not
    // drive, so the test has to wait in real time.
    QTRY_COMPARE(
        flow.view.announcer().text(), MoreUI::localized(QStringLiteral("prelude_settings_main_title")));
    // The page header is one heading; its title and subtitle are not read again.
    QAccessibleInterface *heading = nullptr;
    // The heading is found by its accessible role, so the check does not depend on which widget
    // class carries it.
    for (QWidget *child : flow.view.page()->findChildren<QWidget *>())
        if (QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(child);
            a11y->role() == QAccessible::Heading)
            heading = a11y;
    QVERIFY(heading);
    QVERIFY(heading->text(QAccessible::Name)
                .startsWith(MoreUI::localized(QStringLiteral("prelude_settings_main_title"))));
    QCOMPARE(heading->childCount(), 0);
    // The new page is pushed in from the trailing side.
    QVERIFY(flow.view.page()->x() > 0);
    // The clock has stood still since the page change, so the page was a full area width to the
    // right even after the wait above. This step takes the push past its end.
    flow.clock.advance(3);
    QTRY_COMPARE(flow.view.page()->x(), 0);

    QWidget *current = flow.view.page();
    // An index of 7 folds to 1, the current page, so the same widget must remain and not a rebuilt
    // one.
    flow.view.goTo(7);
    QCOMPARE(flow.view.page(), current);

    // Escape takes the focus from the page that leaves to the welcome page's Continue.
    QWidget *control = nullptr;
    // Takes the first control that Tab can reach and that is visible in the card, whatever it is,
    // so the test survives a change in the order of the switches.
    for (QWidget *child : flow.view.page()->findChildren<QWidget *>())
        if (!control && (child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(&flow.view))
            control = child;
    QVERIFY(control);
    // goBack() moves the focus only if it was inside the card beforehand, so the control needs it
    // before Escape is pressed.
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Escape);
    QCOMPARE(flow.view.pageIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), &flow.view.actionRow().primaryButton());
    QVERIFY(!flow.view.goingForward());
    // Going back pushes from the other side: with the clock not advanced, the welcome page still
    // waits left of the area.
    QVERIFY(flow.view.page()->x() < 0);
    flow.view.goTo(-3);
    QCOMPARE(flow.view.pageIndex(), 0);
}

void tst_Prelude::recordingHoldsThePrimaryButton()
{
    Flow flow(m_entry, *m_shortcuts, 1);
    QPushButton &primary = flow.view.actionRow().primaryButton();
    // The recorder's signal passes through the settings page to the view, which disables the
    // primary button for as long as recording lasts.
    settingsPage(flow)->recorder().startRecording();
    QVERIFY(flow.view.hotkeyEditing());
    QVERIFY(!primary.isEnabled());
    QSignalSpy finished(&flow.view, &PreludeView::finished);
    // Return is also a key the user may be recording, so it must not finish the flow meanwhile.
    QTest::keyClick(&primary, Qt::Key_Return);
    QCOMPARE(finished.count(), 0);
    // Going back ends the hold without the recorder being stopped by hand; otherwise Continue on
    // the welcome page would stay disabled.
    flow.view.goBack();
    QVERIFY(!flow.view.hotkeyEditing());
    QVERIFY(primary.isEnabled());
}

void tst_Prelude::closingOnTheWelcomePageFinishes()
{
    Flow flow(m_entry, *m_shortcuts);
    QSignalSpy finished(&flow.view, &PreludeView::finished);
    QTest::mouseClick(&flow.view.chrome().closeButton(), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(finished.count(), 1);
    // The argument is the state from before finish() cleared the flag, hence true here although
    // the stored value below is already false.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!ConfigFile::stored().firstRun);
    QCOMPARE(m_analytics->events, (QStringList { "onboarding_completed", "last_page=welcome" }));
    QVERIFY(!m_analytics->enabled); // the analytics notice was never shown
    // Launch at login was never chosen, so no entry may appear.
    QVERIFY(!QFile::exists(m_entry));

    // A second finish is no first run: nothing is reported.
    m_analytics->events.clear();
    // finish() can be called again: it still emits finished(), now with false, because the first
    // call stored firstRun as false.
    flow.view.finish();
    QCOMPARE(finished.at(1).at(0).toBool(), false);
    QVERIFY(m_analytics->events.isEmpty());
}

// A caption that wraps to two lines moves the icon down with it; the icon
// gives up height rather than run into the explanation under it.
void tst_Prelude::welcomePageKeepsItsGapsInEveryLanguage()
{
    // A failing QVERIFY returns from the function at once; the guard still resets the locale, so
    // later tests do not run in Russian.
    const auto guard = qScopeGuard([] { MoreUI::setForceCurrentLocale(std::nullopt); });
    struct Measure
    {
        int gapAbove;
        int iconHeight;
        int gapBelow;
        int captionHeight;
    };
    const auto measure = [this](const QString &language) {
        MoreUI::setForceCurrentLocale(language);
        Flow flow(m_entry, *m_shortcuts);
        // Lets pending layout and resize events run, since the positions are read right after.
        QCoreApplication::processEvents();
        auto *page = qobject_cast<PreludeScreenChrome *>(flow.view.page());
        // The icon, left out of what screen readers read, is known by its size limits.
        const QWidget *icon = nullptr;
        for (const QWidget *child : page ? page->findChildren<QWidget *>() : QList<QWidget *>()) {
            if (child->maximumSize() == QSize(230, 230))
                icon = child;
        }
        // Looked up after the locale is forced, so it matches the label text in the language being
        // measured.
        const QString explanationText = MoreUI::localized(QStringLiteral("prelude_welcome_main_subtitle"));
        const QLabel *explanation = nullptr;
        for (const QLabel *label : page ? page->findChildren<QLabel *>() : QList<QLabel *>()) {
            if (label->text() == explanationText)
                explanation = label;
        }
        // The QVERIFY macros return without a value and cannot be used in this lambda, so a
        // missing widget gives -1 throughout, which the checks on the heights below reject.
        if (!icon || !explanation)
            return Measure { -1, -1, -1, -1 };
        // The widgets can have different parents, so all three rectangles are mapped to the page
        // before they are compared.
        const QRect caption(page->subtitleLabel().mapTo(page, QPoint()), page->subtitleLabel().size());
        const QRect iconRect(icon->mapTo(page, QPoint()), icon->size());
        const QRect text(explanation->mapTo(page, QPoint()), explanation->size());
        // QRect::bottom() is top + height - 1, so a gap is one more than the free rows: a caption
        // at 100 with height 20 ends at 119, and an icon at 121 gives 2. The offset is the same in
        // both languages and cancels out in the comparison.
        return Measure { iconRect.top() - caption.bottom(), iconRect.height(), text.top() - iconRect.bottom(),
            caption.height() };
    };
    const Measure english = measure(QStringLiteral("en"));
    const Measure russian = measure(QStringLiteral("ru"));
    // English is the baseline in which the icon has its full height, so any shrinking shows up
    // against it.
    QVERIFY(english.iconHeight == 230);
    QVERIFY(russian.captionHeight > english.captionHeight); // two lines
    QCOMPARE(russian.gapAbove, english.gapAbove);
    QCOMPARE(russian.gapBelow, english.gapBelow);
    // The icon may shrink but need not: if the longer caption still leaves room, 230 is fine too.
    QVERIFY(russian.iconHeight > 0 && russian.iconHeight <= 230);
}

void tst_Prelude::finishingFromSettingsAppliesTheChoices_data()
{
    QTest::addColumn<bool>("login");
    QTest::addColumn<bool>("analytics");
    // This row clicks both switches away from their defaults and the next clicks neither. The two
    // values differ in each row, so mixing up the choices would fail.
    QTest::newRow("login on, analytics off") << true << false;
    QTest::newRow("login off, analytics on") << false << true;
}

void tst_Prelude::finishingFromSettingsAppliesTheChoices()
{
    QFETCH(bool, login);
    QFETCH(bool, analytics);
    Flow flow(m_entry, *m_shortcuts);
    flow.view.goTo(1);
    // Merely showing the settings page sets the key, and finish() needs it before it passes the
    // analytics choice on.
    QVERIFY(Platform::UserDefaults::standard().boolValue(PreludeSettingsView::disclosureSeenKey()));
    if (login)
        settingsPage(flow)->loginSwitch().click();
    // The intent outlives the page: back and forth keeps it.
    flow.view.goBack();
    flow.view.goTo(1);
    QCOMPARE(settingsPage(flow)->loginSwitch().isChecked(), login);
    QVERIFY(!QFile::exists(m_entry)); // nothing is registered before the finish
    if (!analytics)
        settingsPage(flow)->analyticsSwitch().click();

    QTest::keyClick(&flow.view, Qt::Key_Return);
    QCOMPARE(QFile::exists(m_entry), login);
    QCOMPARE(m_analytics->events, (QStringList { "onboarding_completed", "last_page=settings" }));
    // An empty optional equals neither true nor false, so this also proves that setEnabled() was
    // called.
    QCOMPARE(m_analytics->enabled, analytics);
}

void tst_Prelude::storedSwitchesWriteAtOnceAndFollowTheSettings()
{
    Flow flow(m_entry, *m_shortcuts, 1);
    PreludeSettingsView &page = *settingsPage(flow);
    QVERIFY(page.menubarSwitch().isChecked());
    page.menubarSwitch().click();
    QVERIFY(!ConfigFile::stored().proDynamicIconMenubar);
    // Written behind the page's back, to show that the switch follows the stored settings and not
    // only its own clicks.
    ConfigFile::setField(&ConfigFile::analyticsEnabled, false);
    QTRY_VERIFY(!page.analyticsSwitch().isChecked());
    // Switches that store at once must not end the first run; that is left to finish().
    QVERIFY(ConfigFile::stored().firstRun);
}

void tst_Prelude::indicatorShowsThePage()
{
    MoreUI::ManualAnimationClock clock;
    PreludePageIndicator dots(2, nullptr, clock);
    // The current page's dot is a capsule 18 wide, the others are 6. The accessible name counts
    // pages from 1, so index 0 is read as step 1 of 2.
    QCOMPARE(dots.capsule(0).width(), 18.0);
    QCOMPARE(dots.capsule(1).width(), 6.0);
    QCOMPARE(dots.accessibleName(),
        MoreUI::localized(QStringLiteral("prelude_a11y_step"), QStringLiteral("1"), QStringLiteral("2")));
    dots.setCurrentIndex(1);
    // The widths are animated, so they are read only after the clock has moved on.
    clock.advance(1);
    QCOMPARE(dots.capsule(1).width(), 18.0);
    QCOMPARE(dots.capsule(0).width(), 6.0);
    QVERIFY(dots.accessibleName().contains(u'2'));
}

// The macro supplies main() with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(tst_Prelude)
#include "tst_Prelude.moc"
