/*
 * Opens the confirmation dialog of a ButtonConfirm with a real click, answers it in different ways
 * and counts how often the action ran. A second test reads the open dialog to check its texts, the
 * colour of the confirm button and which buttons answer Escape and act as the default. Both build
 * a fresh Fixture for each data row and must call open() before they touch the dialog or its
 * buttons.
 */
#include "MoreUI/Controls/ButtonConfirm.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace MoreUI;

class tst_ButtonConfirm : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheConfirmButtonActs_data();
    void onlyTheConfirmButtonActs();
    void dialogShowsTitleMessageAndRole_data();
    void dialogShowsTitleMessageAndRole();
};

namespace {

struct Fixture
{
    explicit Fixture(std::optional<LocalizedStringKey> message = std::nullopt,
        std::optional<ButtonRole> role = std::nullopt)
        : button({ QStringLiteral("Delete everything?") }, std::move(message), { QStringLiteral("Delete") },
            { QStringLiteral("Keep") }, role, [this] { ++runs; }, new QLabel(QStringLiteral("Delete…")))
    {
        // The button needs a real size and must be shown before simulated clicks are sent to it.
        button.resize(button.sizeHint());
        button.show();
    }
    void open()
    {
        QTest::mouseClick(&button, Qt::LeftButton);
        // The presented state must hold as soon as the click returns, while the window may take
        // longer to appear and is therefore polled for.
        QVERIFY(button.isPresented());
        QTRY_VERIFY(button.dialog()->isVisible());
    }

    // Declared before the button, so the counter is set before the button receives the callback
    // that increments it.
    int runs = 0;
    ButtonConfirm button;
};

} // namespace

void tst_ButtonConfirm::onlyTheConfirmButtonActs_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("runs");
    QTest::newRow("confirm") << "confirm" << 1;
    QTest::newRow("cancel") << "cancel" << 0;
    QTest::newRow("escape") << "escape" << 0;
    QTest::newRow("window closed") << "close" << 0;
}

void tst_ButtonConfirm::onlyTheConfirmButtonActs()
{
    QFETCH(QString, answer);
    QFETCH(int, runs);
    Fixture f;
    f.open();
    QCOMPARE(f.runs, 0); // the click itself only asks
    if (answer == "confirm")
        QTest::mouseClick(f.button.confirmButton(), Qt::LeftButton);
    else if (answer == "cancel")
        QTest::mouseClick(f.button.cancelButton(), Qt::LeftButton);
    else if (answer == "escape")
        QTest::keyClick(f.button.dialog(), Qt::Key_Escape);
    else
        f.button.dialog()->close();
    // Each of the four ways out must end the presented state at once, without waiting.
    QVERIFY(!f.button.isPresented());
    QCOMPARE(f.runs, runs);
    // The button asks again each time.
    f.open();
    // The count goes from 1 to 2 after a confirmed first round and from 0 to 1 after a dismissed
    // one, so an earlier dismissal does not block later use.
    QTest::mouseClick(f.button.confirmButton(), Qt::LeftButton);
    QCOMPARE(f.runs, runs + 1);
}

void tst_ButtonConfirm::dialogShowsTitleMessageAndRole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("destructive");
    QTest::newRow("no message, plain") << QString() << false;
    QTest::newRow("message in plain text, destructive") << "<b>all</b> & more" << true;
}

void tst_ButtonConfirm::dialogShowsTitleMessageAndRole()
{
    QFETCH(QString, message);
    QFETCH(bool, destructive);
    // An empty message column stands for no message at all, not for an empty text.
    Fixture f(message.isEmpty() ? std::nullopt : std::optional(LocalizedStringKey { message }),
        destructive ? std::optional(ButtonRole::destructive) : std::nullopt);
    f.open();
    QMessageBox *box = f.button.dialog();
    QCOMPARE(box->text(), QStringLiteral("Delete everything?"));
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(f.button.confirmButton()->text(), QStringLiteral("Delete"));
    QCOMPARE(f.button.cancelButton()->text(), QStringLiteral("Keep"));
    QCOMPARE(box->escapeButton(), f.button.cancelButton());
    if (message.isEmpty()) {
        QVERIFY(box->informativeText().isEmpty());
    } else {
        // Markup in a message is shown as the characters it is made of.
        QTextDocument shown;
        // Reading the text as HTML undoes the escaping. Had the message been passed on raw, the
        // tags would vanish here and only "all & more" would remain.
        shown.setHtml(box->informativeText());
        QCOMPARE(shown.toPlainText(), message);
    }
    const QColor text = f.button.confirmButton()->palette().color(QPalette::ButtonText);
    // Comparing two booleans checks both directions: red text for the destructive role, and no red
    // without it.
    QCOMPARE(text == SystemColors::red(), destructive);
    // For a destructive action the default button is the cancel button, so pressing Enter keeps
    // things as they are.
    QCOMPARE(box->defaultButton() == f.button.cancelButton(), destructive);
}

QTEST_MAIN(tst_ButtonConfirm)
#include "tst_ButtonConfirm.moc"
