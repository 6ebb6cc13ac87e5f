/*
 * Checks the settings help in two layers: the content widget, built directly and measured in
 * pixels, and the button that opens this content in a popover. Texts are mostly handed over as
 * localization keys, and the parts without a key are left out of the content. The layout cases
 * therefore cover the combinations of heading, message and list, while the button cases check the
 * accessible name and that one click opens the popover and the next closes it.
 */
#include "Tavelune/Settings/SettingsHelpButton.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

using namespace Tavelune;

class tst_SettingsHelpButton : public QObject
{
    Q_OBJECT
private slots:
    void partsAndTheirSpacing_data();
    void partsAndTheirSpacing();
    void wrapsAtTheTextWidth();
    void namesItself();
    void clicksOpenAndCloseThePopover();
};

namespace {

// Both are keys, not texts. The long one must wrap to more than two lines at the full text width
// and the short one must stay narrower than it, or wrapsAtTheTextWidth fails.
const QString longKey = QStringLiteral("prefs_ui_sounds_follow_timer_help");
const QString shortKey = QStringLiteral("prefs_help_tooltip");

// Positions are relative to the parent, so both widgets need the same one. An upper widget at 10
// with height 20 and a lower one at 38 give 8.
int gapBelow(const QWidget *upper, const QWidget *lower)
{
    return lower->y() - (upper->y() + upper->height());
}

} // namespace

void tst_SettingsHelpButton::partsAndTheirSpacing_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("message");
    QTest::addColumn<int>("listGap"); // below what precedes the list; -1: no list
    QTest::newRow("row help: message alone") << false << true << -1;
    QTest::newRow("heading and list") << true << false << 8;
    QTest::newRow("heading, message and list") << true << true << 12;
    // Zero just asks for a list: nothing precedes it, so no gap is measured in this row.
    QTest::newRow("list alone") << false << false << 0;
}

void tst_SettingsHelpButton::partsAndTheirSpacing()
{
    QFETCH(bool, heading);
    QFETCH(bool, message);
    QFETCH(int, listGap);
    // An optional text that stays unset means that its part is not built.
    SettingsHelpContent::Texts texts;
    if (heading)
        texts.title = QStringLiteral("prefs_behavior_block_title");
    if (message)
        texts.message = shortKey;
    if (listGap >= 0)
        texts.items
            = { { QStringLiteral("key_menubar"), shortKey }, { QStringLiteral("key_dock"), shortKey } };
    SettingsHelpContent content(texts);
    // Shown first, so that the layout has placed the parts before their positions are read.
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    // The content leaves out the popover's contentMargin, so that both together make up the
    // padding.
    const int top = SettingsHelpContent::padding - MoreUI::PopoverWindow::contentMargin;
    const QWidget *first = heading ? static_cast<QWidget *>(content.heading())
        : message                  ? static_cast<QWidget *>(content.message())
                                   : content.items().front();
    // Whichever part comes first starts at the same height.
    QCOMPARE(first->y(), top);
    if (heading) {
        // A heading by its role, in no words added to its name.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(content.heading());
        QCOMPARE(read->role(), QAccessible::Heading);
        QCOMPARE(read->text(QAccessible::Name), MoreUI::localized(*texts.title));
        QCOMPARE(read->text(QAccessible::Description), QString());
    }
    // This gap is 8 with or without a list below.
    if (heading && message)
        QCOMPARE(gapBelow(content.heading(), content.message()), 8);
    if (listGap < 0) {
        // Returns before the list checks, as there is no first item to read.
        QVERIFY(content.items().empty());
        return;
    }
    QCOMPARE(content.items().size(), size_t(2));
    // The gap is measured from the nearest part above the list, which is the message when both are
    // there.
    if (message)
        QCOMPARE(gapBelow(content.message(), content.items().front()), listGap);
    else if (heading)
        QCOMPARE(gapBelow(content.heading(), content.items().front()), listGap);
    QCOMPARE(gapBelow(content.items()[0], content.items()[1]), 7);
    QVERIFY(content.items()[0]->text().contains(QStringLiteral(" \u2014 ")));
    QVERIFY(
        content.items()[0]->accessibleName().startsWith(MoreUI::localized(QStringLiteral("key_menubar"))));
}

void tst_SettingsHelpButton::wrapsAtTheTextWidth()
{
    // Counted twice, for the left and the right side.
    const int margins = 2 * (SettingsHelpContent::padding - MoreUI::PopoverWindow::contentMargin);
    SettingsHelpContent wide({ std::nullopt, longKey, {}, QStringLiteral("prefs_help_a11y_hint") });
    // Activating the layout computes the sizes without showing the widget.
    wide.layout()->activate();
    QCOMPARE(wide.width(), SettingsHelpContent::maxTextWidth + margins);
    // Taller than two lines of its font, which proves that the text was wrapped and not cut off at
    // the width limit.
    QVERIFY(wide.message()->height() > 2 * wide.message()->fontMetrics().lineSpacing());
    QCOMPARE(wide.message()->width(), SettingsHelpContent::maxTextWidth);
    QVERIFY(wide.footnote());
    SettingsHelpContent narrow({ std::nullopt, shortKey, {}, std::nullopt });
    narrow.layout()->activate();
    // The limit is a maximum and not a fixed width: a short text gives a narrower content.
    QVERIFY(narrow.width() < SettingsHelpContent::maxTextWidth + margins);
    // The label gets just the height that its text needs at this width, with no empty space.
    QCOMPARE(narrow.message()->height(), narrow.message()->heightForWidth(narrow.message()->width()));
}

void tst_SettingsHelpButton::namesItself()
{
    using MoreUI::localized;
    // With no name given, the button falls back on the general tooltip text as its accessible
    // name.
    SettingsHelpButton anonymous(std::nullopt, std::nullopt, shortKey);
    QCOMPARE(anonymous.accessibleName(), localized(QStringLiteral("prefs_help_tooltip")));
    QCOMPARE(anonymous.toolTip(), localized(QStringLiteral("prefs_help_tooltip")));
    QCOMPARE(anonymous.accessibleDescription(), localized(QStringLiteral("prefs_help_a11y_hint")));
    SettingsHelpButton named(std::nullopt, QStringLiteral("Keep on top"), shortKey);
    QCOMPARE(named.accessibleName(),
        localized(QStringLiteral("prefs_help_a11y_label"), QStringLiteral("Keep on top")));
    // The comparison above would also pass if the translated pattern dropped its argument, as both
    // sides would lack it; this check would not.
    QVERIFY(named.accessibleName().contains(QStringLiteral("Keep on top")));
}

void tst_SettingsHelpButton::clicksOpenAndCloseThePopover()
{
    QWidget window;
    // The window is the parent and deletes the button.
    auto *button = new SettingsHelpButton(std::nullopt, std::nullopt, shortKey, {}, std::nullopt, &window);
    button->move(100, 50);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!button->isPresented());
    button->click();
    QVERIFY(button->isPresented());
    QCOMPARE(button->popover()->arrowEdge(), Qt::TopEdge);
    // Compared in screen coordinates, as the popover is a separate window: its top must be at or
    // below the button's lower edge, matching the arrow on its top edge.
    QVERIFY(button->popover()->geometry().top() >= button->mapToGlobal(QPoint(0, button->height())).y());
    auto *content = qobject_cast<SettingsHelpContent *>(button->popover()->content());
    // The button was given a message key and nothing else, so no heading may appear.
    QVERIFY(content && content->message() && !content->heading());
    button->click();
    QVERIFY(!button->isPresented());
}

QTEST_MAIN(tst_SettingsHelpButton)
#include "tst_SettingsHelpButton.moc"
