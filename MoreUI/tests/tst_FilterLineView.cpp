/*
 * Checks a filter line that swaps between a label and a text field, and that can begin editing
 * when the user types elsewhere in its window. The fixture builds a window with the filter, a
 * second line edit and a plain focusable widget standing in for a list. Keys sent to that widget
 * should land in the filter, while keys sent to the line edit should not. The tests follow the
 * shared filter string, the editing state, the focus request and the callback counters. Focus
 * reaches the field with a delay, so tests wait for it before typing there.
 */
#include "MoreUI/Controls/FilterLineView.h"

#include "MoreUI/Helpers/KeyCode.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace MoreUI;

namespace {

// A window with the filter line and a key-taking neighbour, as a list has it.
struct Fixture
{
    explicit Fixture(bool autofocus = true)
    {
        auto *layout = new QVBoxLayout(&window);
        // The callbacks capture this, so the fixture has to stay at one address for as long as the
        // filter lives.
        filter = new FilterLineView(
            str, { autofocus, false, 200 }, focusRequest, [this] { ++submits; }, [this] { ++downArrows; });
        layout->addWidget(filter);
        other = new QLineEdit;
        layout->addWidget(other);
        // A bare QWidget takes focus but no text, which makes it the kind of target from which
        // typing may be redirected.
        list = new QWidget;
        list->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(list);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts outside both text inputs, so a test that wants the field focused has to
        // bring that about itself.
        list->setFocus();
        QCoreApplication::processEvents(); // the window accessor reports one turn after showing
    }
    // Starting to edit does not focus the field at once. This runs the event loop until it happens
    // or the try times out.
    void waitForFieldFocus() { QTRY_VERIFY(filter->textField()->hasFocus()); }

    // The string and the focus request are declared before the window, so they are destroyed after
    // it and outlive the filter bound to them.
    Vodoziriru::Published<QString> str { nullptr };
    Vodoziriru::Published<bool> focusRequest { nullptr, false };
    QWidget window;
    FilterLineView *filter = nullptr;
    QLineEdit *other = nullptr;
    QWidget *list = nullptr;
    int submits = 0;
    int downArrows = 0;
};

KeyboardEvent key(const QString &characters, quint32 flags = 0)
{
    KeyboardEvent event;
    // The text is set directly and not derived from a key code, so a row can hold characters that
    // no keyboard produces.
    event.characters = characters;
    event.modifierFlags.raw = flags;
    return event;
}

} // namespace

class tst_FilterLineView : public QObject
{
    Q_OBJECT
private slots:
    void fieldMinimumWidth_data();
    void fieldMinimumWidth();
    void typeToFilterDecision_data();
    void typeToFilterDecision();
    void typingInTheWindowStartsEditing();
    void keysOfAFocusedTextInputStayThere();
    void autofocusOffInstallsNothing();
    void returnSubmitsAndEmpties();
    void escapeAndClearEmpty();
    void downArrowGoesToTheCaller();
    void focusRequestsStartEditingEachTime();
    void pressingTheLabelEditsWithTheCaretAtTheEnd();
    void frameTurnsCyanOnceAFilterIsSet();
    void textsFollowTheWindowsPalette();
};

void tst_FilterLineView::fieldMinimumWidth_data()
{
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<double>("minimum");
    // The minimum is the maximum less 40, but never under 30: 60 - 40 = 20 is lifted to 30.
    QTest::newRow("60 is raised to 30") << 60.0 << 30.0;
    // The limit itself: 70 - 40 gives exactly 30.
    QTest::newRow("70 gives 30") << 70.0 << 30.0;
    QTest::newRow("200 gives 160") << 200.0 << 160.0;
}

void tst_FilterLineView::fieldMinimumWidth()
{
    QFETCH(double, maxWidth);
    QFETCH(double, minimum);
    QCOMPARE(FilterLineView::fieldMinimumWidth(maxWidth), minimum);
}

void tst_FilterLineView::typeToFilterDecision_data()
{
    QTest::addColumn<FilterLineView::KeyContext>("context");
    QTest::addColumn<KeyboardEvent>("event");
    QTest::addColumn<bool>("starts");
    // The flags stand, in order, for autofocus on, window known, window active, already editing
    // and other text being edited. This combination lets typing start, and the later rows change
    // it to block.
    const FilterLineView::KeyContext ready { true, true, true, false, false };
    QTest::newRow("letter") << ready << key("a") << true;
    // Shift belongs to ordinary typing, so it is the one modifier in these rows that does not
    // block.
    QTest::newRow("shifted capital") << ready << key("A", ModifierFlags::shift) << true;
    QTest::newRow("space") << ready << key(" ") << true;
    // This character takes two UTF-16 units, so the decision must look at whole code points.
    // Judged unit by unit, it would look like the lone surrogate refused below.
    QTest::newRow("emoji beyond the first plane") << ready << key(QString::fromUcs4(U"\U0001F600")) << true;
    QTest::newRow("Command-A") << ready << key("a", ModifierFlags::command) << false;
    QTest::newRow("Control-A") << ready << key("a", ModifierFlags::control) << false;
    QTest::newRow("Option-A") << ready << key("a", ModifierFlags::option) << false;
    QTest::newRow("function key flag") << ready << key("a", ModifierFlags::function) << false;
    QTest::newRow("arrow: no characters") << ready << key("") << false;
    // Tab, return, escape and delete do arrive with a character, but a control character, and must
    // keep their usual jobs in the window.
    QTest::newRow("tab") << ready << key("\t") << false;
    QTest::newRow("return") << ready << key("\r") << false;
    QTest::newRow("escape") << ready << key("\x1b") << false;
    QTest::newRow("delete") << ready << key("\x7f") << false;
    // U+200B has no visible shape. Accepting it would open a filter that looks empty but matches
    // nothing as expected.
    QTest::newRow("format character") << ready << key(QString(QChar(0x200B))) << false;
    QTest::newRow("lone surrogate") << ready << key(QString(QChar(0xD800))) << false;
    QTest::newRow("unassigned") << ready << key(QString(QChar(0x0378))) << false;
    // From here on the key is the plain "a" that the ready state accepts, so the refusal can come
    // from nothing but the context.
    QTest::newRow("autofocus off") << FilterLineView::KeyContext { false, true, true, false, false } << key("a")
                                   << false;
    QTest::newRow("window not known") << FilterLineView::KeyContext { true, false, false, false, false }
                                      << key("a") << false;
    QTest::newRow("window not active") << FilterLineView::KeyContext { true, true, false, false, false }
                                       << key("a") << false;
    QTest::newRow("already editing") << FilterLineView::KeyContext { true, true, true, true, false } << key("a")
                                     << false;
    QTest::newRow("other text edited") << FilterLineView::KeyContext { true, true, true, false, true }
                                       << key("a") << false;
}

void tst_FilterLineView::typeToFilterDecision()
{
    QFETCH(FilterLineView::KeyContext, context);
    QFETCH(KeyboardEvent, event);
    QFETCH(bool, starts);
    QCOMPARE(FilterLineView::startsEditing(context, event), starts);
}

void tst_FilterLineView::typingInTheWindowStartsEditing()
{
    Fixture f;
    QVERIFY(f.filter->isTypeToFilterInstalled());
    int reachedList = 0;
    struct Counter : QObject
    {
        // Refers to the test's own variable, so the count can be read there without going through
        // the filter object.
        int &count;
        explicit Counter(int &c) : count(c) { }
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a key press and 0 for any other event.
            count += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter(reachedList);
    f.list->installEventFilter(&counter);
    QTest::keyClick(f.list, Qt::Key_A);
    QVERIFY(f.filter->isEditing());
    // The key that opens the field must not get lost: it becomes the first character of the filter
    // although it was sent to the list.
    QCOMPARE(f.str.get(), QStringLiteral("a"));
    QCOMPARE(reachedList, 0); // swallowed
    f.waitForFieldFocus();
    QCOMPARE(f.filter->textField()->text(), QStringLiteral("a"));
    // Once editing, keys are the field's own.
    QTest::keyClick(f.filter->textField(), Qt::Key_B);
    // Getting "ab" also shows that the first letter was not selected when focus arrived, since the
    // second would then have replaced it.
    QCOMPARE(f.str.get(), QStringLiteral("ab"));
}

void tst_FilterLineView::keysOfAFocusedTextInputStayThere()
{
    Fixture f;
    // A focused line edit counts as other text being edited, so the filter has to leave its keys
    // alone.
    f.other->setFocus();
    QTest::keyClick(f.other, Qt::Key_A);
    QVERIFY(!f.filter->isEditing());
    QCOMPARE(f.other->text(), QStringLiteral("a"));
    // Keys of another window are not this one's.
    QWidget elsewhere;
    elsewhere.show();
    QTest::keyClick(&elsewhere, Qt::Key_A);
    QVERIFY(!f.filter->isEditing());
}

void tst_FilterLineView::autofocusOffInstallsNothing()
{
    // With autofocus off there is nothing listening to the window, so the same key on the list has
    // no effect on the filter.
    Fixture f(false);
    QVERIFY(!f.filter->isTypeToFilterInstalled());
    QTest::keyClick(f.list, Qt::Key_A);
    QVERIFY(!f.filter->isEditing());
}

void tst_FilterLineView::returnSubmitsAndEmpties()
{
    Fixture f;
    QTest::keyClick(f.list, Qt::Key_A);
    // Without this wait the Return below could arrive before the field is ready to take it.
    f.waitForFieldFocus();
    QTest::keyClick(f.filter->textField(), Qt::Key_Return);
    QCOMPARE(f.submits, 1);
    QVERIFY(f.str.get().isEmpty());
    QVERIFY(!f.filter->isEditing());
    // isVisibleTo asks whether the button would show along with the window, so the check does not
    // depend on the window being on screen.
    QVERIFY(f.filter->searchButton()->isVisibleTo(&f.window));
}

void tst_FilterLineView::escapeAndClearEmpty()
{
    Fixture f;
    QTest::keyClick(f.list, Qt::Key_A);
    f.waitForFieldFocus();
    QTest::keyClick(f.filter->textField(), Qt::Key_Escape);
    QVERIFY(!f.filter->isEditing());
    QVERIFY(f.str.get().isEmpty());
    // Escape must be used up by the field and not go on to close the window.
    QVERIFY(f.window.isVisible());
    // A filter set from outside is shown in the label and does not open the field.
    f.str = QStringLiteral("kept");
    QVERIFY(f.filter->filterLabel()->isVisibleTo(&f.window));
    QCOMPARE(f.filter->filterLabel()->text(), QStringLiteral("kept"));
    QTest::mouseClick(f.filter->clearButton(), Qt::LeftButton);
    QVERIFY(f.str.get().isEmpty());
    // Two ways of emptying the filter have been used by now, Escape and the clear button, and
    // neither may count as a submit.
    QCOMPARE(f.submits, 0);
}

void tst_FilterLineView::downArrowGoesToTheCaller()
{
    Fixture f;
    // The search button is the second way into editing, with no typed character and so with an
    // empty filter.
    QTest::mouseClick(f.filter->searchButton(), Qt::LeftButton);
    QVERIFY(f.filter->isEditing());
    f.waitForFieldFocus();
    QTest::keyClick(f.filter->textField(), Qt::Key_Down);
    QCOMPARE(f.downArrows, 1);
    // Up is sent as the counterpart: the count must stay at 1, so the callback is tied to Down
    // alone.
    QTest::keyClick(f.filter->textField(), Qt::Key_Up);
    QCOMPARE(f.downArrows, 1);
}

void tst_FilterLineView::focusRequestsStartEditingEachTime()
{
    Fixture f;
    // Two rounds are needed, because a request that was left at true would make the second
    // assignment no change and might go unnoticed.
    for (int request = 0; request < 2; ++request) {
        f.focusRequest = true;
        QVERIFY(f.filter->isEditing());
        // The filter sets the flag back itself once it has acted on it, which arms it for the next
        // request.
        QCOMPARE(f.focusRequest.get(), false);
        f.waitForFieldFocus();
        QTest::keyClick(f.filter->textField(), Qt::Key_Escape);
        QVERIFY(!f.filter->isEditing());
    }
}

void tst_FilterLineView::pressingTheLabelEditsWithTheCaretAtTheEnd()
{
    Fixture f;
    f.str = QStringLiteral("abc");
    QVERIFY(!f.filter->isEditing());
    QTest::mouseClick(f.filter->filterLabel(), Qt::LeftButton);
    QVERIFY(f.filter->isEditing());
    f.waitForFieldFocus();
    // Retried because the caret may settle after focus arrives. Position 3 is the end of "abc",
    // and with no selection the next key appends instead of replacing.
    QTRY_COMPARE(f.filter->textField()->cursorPosition(), 3);
    QVERIFY(!f.filter->textField()->hasSelectedText());
    QCOMPARE(f.str.get(), QStringLiteral("abc"));
}

void tst_FilterLineView::frameTurnsCyanOnceAFilterIsSet()
{
    Fixture f;
    // The sample point sits at half the height, away from the frame's corners.
    const QPoint border(11, f.filter->height() / 2); // the frame's left edge
    const QColor idle = f.filter->grab().toImage().pixelColor(border);
    // Grabbing before and after this key compares the same pixel in the two states.
    QTest::keyClick(f.list, Qt::Key_A); // editing as well as set
    const QColor set = f.filter->grab().toImage().pixelColor(border);
    QVERIFY(idle != set);
    // Cyan has far more blue than red, while a neutral grey has about the same of both. The margin
    // of 60 leaves room for blending with what lies behind.
    QVERIFY2(set.blue() > set.red() + 60, qPrintable(set.name()));
}

QTEST_MAIN(tst_FilterLineView)
// Put in a dark window after it was made, the line fades the dark palette's
// texts, and the field stays see-through.
void tst_FilterLineView::textsFollowTheWindowsPalette()
{
    Fixture fixture;
    QPalette dark(QColor(30, 30, 32));
    dark.setColor(QPalette::Text, QColor(235, 235, 240));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 236));
    // Set after the fixture has been built and shown, so the filter must react to the change and
    // cannot rely on colours read in its constructor.
    fixture.window.setPalette(dark);
    const auto faded = [](QColor color) {
        // The fade multiplies the existing alpha, so an opaque colour ends up at 0.4 of full, or
        // 102 out of 255.
        color.setAlphaF(color.alphaF() * 0.4);
        return color;
    };
    // The field follows the Text role and the label WindowText. The palette gives the two slightly
    // different colours so that a mix-up would show.
    QCOMPARE(fixture.filter->textField()->palette().color(QPalette::Text), faded(QColor(235, 235, 240)));
    QCOMPARE(fixture.filter->filterLabel()->palette().color(QPalette::WindowText), faded(QColor(230, 230, 236)));
    QCOMPARE(fixture.filter->textField()->palette().color(QPalette::Base).alpha(), 0);
}

#include "tst_FilterLineView.moc"
