/*
 * Drives a text field with simulated keys inside a dialog whose default button would react to
 * Return, and checks which keys the field keeps and which it lets through. Each test builds its
 * own Fixture, acts on the inner line edit, then reads the bound text, the press counter, the
 * border colour or the dialog's visibility. The text is bound both ways: typing changes it, and
 * assigning to it changes the field.
 */
#include "MoreUI/Controls/TextFieldNoFocusRing.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

// The field in a dialog with a default button, as settings sheets have it.
struct Fixture
{
    explicit Fixture(std::function<void()> onSubmit)
    {
        auto *layout = new QVBoxLayout(&dialog);
        field = new TextFieldNoFocusRing(QStringLiteral("Name"), text, std::move(onSubmit));
        layout->addWidget(field);
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++defaultPresses; });
        layout->addWidget(ok);
        dialog.show();
        dialog.activateWindow();
        field->textField()->setFocus();
    }

    // Declared before the dialog so that it is destroyed after it: the field is bound to this text
    // and dies with the dialog, which owns it through the layout.
    Vodoziriru::Published<QString> text { nullptr };
    QDialog dialog;
    TextFieldNoFocusRing *field = nullptr;
    int defaultPresses = 0;
};

} // namespace

class tst_TextFieldNoFocusRing : public QObject
{
    Q_OBJECT
private slots:
    void typingAndOutsideChangesMeet();
    void returnIsTakenByTheField_data();
    void returnIsTakenByTheField();
    void escapeReachesTheWindow();
    void borderShowsTheFocus();
};

void tst_TextFieldNoFocusRing::typingAndOutsideChangesMeet()
{
    Fixture f({});
    QStringList seen;
    const auto watch = f.text.sink([&](const QString &value) { seen << value; });
    QCOMPARE(f.field->textField()->placeholderText(), QStringLiteral("Name"));
    QTest::keyClicks(f.field->textField(), QStringLiteral("abc"));
    // Subscribing delivers the current value at once, which gives the first entry; after that each
    // key adds one.
    QCOMPARE(seen, QStringList({ "", "a", "ab", "abc" }));
    // The same text from outside leaves the caret where the user put it.
    f.field->textField()->setCursorPosition(1);
    // Setting a line edit's text moves its caret to the end, here 3, so a caret still at 1 shows
    // that an equal value is not written back.
    f.text = QStringLiteral("abc");
    QCOMPARE(f.field->textField()->cursorPosition(), 1);
    f.text = QStringLiteral("xyz");
    QCOMPARE(f.field->textField()->text(), QStringLiteral("xyz"));
}

void tst_TextFieldNoFocusRing::returnIsTakenByTheField_data()
{
    QTest::addColumn<bool>("withSubmit");
    QTest::newRow("with submit") << true;
    QTest::newRow("without submit") << false;
}

void tst_TextFieldNoFocusRing::returnIsTakenByTheField()
{
    QFETCH(bool, withSubmit);
    int submits = 0;
    Fixture f(withSubmit ? std::function<void()>([&] { ++submits; }) : std::function<void()>());
    QTest::keyClicks(f.field->textField(), QStringLiteral("ab"));
    QTest::keyClick(f.field->textField(), Qt::Key_Return);
    QCOMPARE(submits, withSubmit ? 1 : 0);
    // A dialog presses its default button when Return comes up unhandled from a child. Zero
    // presses therefore mean that the field consumed the key, even with an empty callback.
    QCOMPARE(f.defaultPresses, 0);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.text.get(), QStringLiteral("ab"));
}

void tst_TextFieldNoFocusRing::escapeReachesTheWindow()
{
    Fixture f({});
    QTest::keyClick(f.field->textField(), Qt::Key_Escape);
    QVERIFY(!f.dialog.isVisible()); // the dialog's own Escape handling
}

void tst_TextFieldNoFocusRing::borderShowsTheFocus()
{
    Fixture f({});
    // Focus needs an active window, and activation is asynchronous on many platforms.
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    f.field->textField()->setFocus();
    QTRY_COMPARE(f.field->borderColor(), SystemColors::quaternaryLabel(false));
    f.field->textField()->clearFocus();
    // Compared without polling: the resting colour must be back by the time clearFocus() returns.
    QCOMPARE(f.field->borderColor(), SystemColors::separator(false));
}

QTEST_MAIN(tst_TextFieldNoFocusRing)
#include "tst_TextFieldNoFocusRing.moc"
