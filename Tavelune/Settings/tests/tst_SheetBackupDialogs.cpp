/*
 * Shows the real alerts and file panels of the statistics backup and works them as a user would. A
 * test starts a dialog with a callback, finds the widget among the top-level ones by its object
 * name, presses a button or Escape, and polls until the answer arrives. What is checked is the
 * window a dialog hangs on, its modality, its texts, and what the callback receives. The dialogs
 * do not block, so the test goes on while they are open, and cleanup() closes those still there at
 * the end.
 */
#include "Tavelune/Settings/SheetBackupDialogs.h"
#include "Tavelune/Settings/StatisticsBackupSection.h"

#include "MoreUI/Localization/Localized.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;

namespace {

// Hidden dialogs are passed over, since a closed one can still exist while it waits to be deleted.
// The first visible widget of that name decides: if it is of another type the result is null and
// the search does not go on.
template <class T> T *openDialog(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<T *>(w);
    return nullptr;
}

// Sorts by position on the screen, because the order in which a message box lists its buttons need
// not be the one the user sees. The box has to be laid out before the positions mean anything.
QList<QPushButton *> leftToRight(QMessageBox *box)
{
    QList<QPushButton *> buttons;
    for (QAbstractButton *b : box->buttons())
        buttons << static_cast<QPushButton *>(b);
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

} // namespace

class tst_SheetBackupDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void alertIsASheetWhileTheWindowShows_data();
    void alertIsASheetWhileTheWindowShows();
    void alertTextsArePlain();
    void panelsAreSetUpAndAnswerOnOkOnly_data();
    void panelsAreSetUpAndAnswerOnOkOnly();
    void exportAsksOnTheWindowOfThePress();
};

void tst_SheetBackupDialogs::cleanup()
{
    // A test that failed halfway leaves its dialog open, and the next openDialog() would find that
    // one, as the names are the same in each test.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w))
            w->close();
}

void tst_SheetBackupDialogs::alertIsASheetWhileTheWindowShows_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("closedBeforeTheAlert");
    QTest::addColumn<int>("press"); // -2 presses Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("sheet, second button") << true << false << 1 << 1;
    // Escape has to answer 2, the index of the last of the three buttons, just as a click on it
    // would.
    QTest::newRow("sheet, Escape is the last button") << true << false << -2 << 2;
    QTest::newRow("no window: application-modal, first button") << false << false << 0 << 0;
    // The window existed when the dialogs were made but is closed when the alert comes, so the
    // choice has to be made at showAlert().
    QTest::newRow("window closed meanwhile: application-modal") << true << true << 0 << 0;
}

void tst_SheetBackupDialogs::alertIsASheetWhileTheWindowShows()
{
    QFETCH(bool, windowShown);
    QFETCH(bool, closedBeforeTheAlert);
    QFETCH(int, press);
    QFETCH(int, answer);
    QWidget window;
    // The dialogs get a child and not the window itself, so they have to find the window above it.
    auto *inside = new QWidget(&window);
    if (windowShown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    SheetBackupDialogs dialogs(inside);
    if (closedBeforeTheAlert) {
        window.close();
        // From here the flag means that the window is showing when the alert comes, so a closed
        // window is held to the same checks as one never shown.
        windowShown = false;
    }
    QCOMPARE(dialogs.sheetWindow(), windowShown ? &window : nullptr);
    // Left empty until the callback runs, because 0 is a real answer.
    std::optional<int> answered;
    dialogs.showAlert({ QStringLiteral("Title"), QStringLiteral("Message"),
                          { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") } },
        [&](int index) { answered = index; });
    QMessageBox *box = openDialog<QMessageBox>("backupAlert");
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), windowShown ? &window : nullptr);
    QCOMPARE(box->windowModality(), windowShown ? Qt::WindowModal : Qt::ApplicationModal);
    QCOMPARE(box->icon(), QMessageBox::Information);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Asked only after the box is exposed; the button positions read next depend on that as well.
    QCOMPARE(QApplication::activeModalWidget(), box);
    const QList<QPushButton *> buttons = leftToRight(box);
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0]->text(), QStringLiteral("One"));
    QCOMPARE(buttons[2]->text(), QStringLiteral("Three"));
    QVERIFY(buttons[0]->isDefault());
    if (press >= 0)
        buttons[press]->click();
    else
        QTest::keyClick(box, Qt::Key_Escape);
    // Polls, so the answer may come in a later pass of the event loop.
    QTRY_VERIFY(answered.has_value());
    QCOMPARE(*answered, answer);
}

// Markup in a title or a file name has to appear letter by letter and must not be rendered.
void tst_SheetBackupDialogs::alertTextsArePlain()
{
    SheetBackupDialogs dialogs;
    dialogs.showAlert(
        { QStringLiteral("<i>Title</i>"),
            QStringLiteral("“<b>x</b>.json” holds 2 sessions.\n\nSecond & last"), { QStringLiteral("OK") } },
        [](int) {});
    QMessageBox *box = openDialog<QMessageBox>("backupAlert");
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QStringList shown;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        // Passes over the label that carries the icon and the empty ones.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // Works out what the reader sees. As HTML, "&lt;i&gt;Title" reads "<i>Title" while
        // "<i>Title</i>" reads just "Title", so text that was neither escaped nor set as plain
        // loses its tags here and fails below. Any format other than PlainText is put through the
        // HTML path.
        QTextDocument document;
        if (label->textFormat() == Qt::PlainText)
            document.setPlainText(label->text());
        else
            document.setHtml(label->text());
        shown << document.toPlainText();
    }
    QVERIFY2(shown.contains(QStringLiteral("<i>Title</i>")), qPrintable(shown.join(u'|')));
    QVERIFY2(std::any_of(shown.begin(), shown.end(),
                 [](const QString &t) {
                     return t.contains(QStringLiteral("“<b>x</b>.json”")) && t.contains(u'&');
                 }),
        qPrintable(shown.join(u'|')));
}

void tst_SheetBackupDialogs::panelsAreSetUpAndAnswerOnOkOnly_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::newRow("save, OK") << true << true;
    QTest::newRow("save, cancel") << true << false;
    QTest::newRow("open, OK") << false << true;
}

void tst_SheetBackupDialogs::panelsAreSetUpAndAnswerOnOkOnly()
{
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("in.json"));
    QFile file(existing);
    // The open panel accepts only a file that exists, so an empty one is made for it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SheetBackupDialogs dialogs(&window);
    // Kept apart from the path: a cancelled panel calls back too, with no path, and the path alone
    // could not tell that from a callback that never ran.
    bool called = false;
    std::optional<QString> chosen;
    dialogs.presentPanel(
        { save ? BackupPanel::Kind::save : BackupPanel::Kind::open, QStringLiteral("Panel title"),
            QStringLiteral("Go"), save ? QStringLiteral("Stats-1.json") : QString(),
            QStringLiteral("application/json") },
        [&](std::optional<QString> path) {
            called = true;
            chosen = path;
        });
    QFileDialog *panel = openDialog<QFileDialog>("backupPanel");
    QVERIFY(panel);
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Panel title"));
    QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("Go"));
    QCOMPARE(panel->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(panel->mimeTypeFilters(), QStringList { QStringLiteral("application/json") });
    if (save) {
        QCOMPARE(QFileInfo(panel->selectedFiles().value(0)).fileName(), QStringLiteral("Stats-1.json"));
        // With this suffix a name typed without an extension gets ".json".
        QCOMPARE(panel->defaultSuffix(), QStringLiteral("json"));
    } else {
        QCOMPARE(panel->fileMode(), QFileDialog::ExistingFile);
    }
    // Moves into the temporary folder before choosing the file. The name to save, out.json, does
    // not exist there, so accept() has no overwrite question to ask.
    panel->setDirectory(folder.path());
    panel->selectFile(save ? folder.filePath(QStringLiteral("out.json")) : existing);
    // QFileDialog keeps its accept() protected; through QDialog it can be called, and being
    // virtual it still runs the file dialog's own.
    if (accept)
        static_cast<QDialog *>(panel)->accept(); // checks the name as the OK button does
    else
        panel->reject();
    QTRY_VERIFY(called);
    // OK brings a path and Cancel brings none, while the callback runs in both cases.
    QCOMPARE(chosen.has_value(), accept);
    if (accept)
        QCOMPARE(*chosen, save ? folder.filePath(QStringLiteral("out.json")) : existing);
}

void tst_SheetBackupDialogs::exportAsksOnTheWindowOfThePress()
{
    QWidget window;
    // Owned by the window, yet deleted by hand further down; a deleted child takes itself off its
    // parent, so it is not deleted twice.
    auto *section = new StatisticsBackupSection(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(section->exportButton(), Qt::LeftButton);
    QMessageBox *box = openDialog<QMessageBox>("backupAlert");
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), &window);
    QCOMPARE(box->text(), MoreUI::localized(QStringLiteral("stats_export_format_title")));
    QStringList titles;
    for (QPushButton *b : leftToRight(box))
        titles << b->text();
    QCOMPARE(titles,
        (QStringList { MoreUI::localized(QStringLiteral("stats_export_format_json")),
            MoreUI::localized(QStringLiteral("stats_export_format_csv")),
            MoreUI::localized(QStringLiteral("key_cancel")) }));
    // The tab goes (another tab was chosen) while the question is open: the
    // panel is still a sheet on the window.
    delete section;
    // The first button from the left is JSON, which leads on to the save panel. Its section no
    // longer exists by now, so the running export must not depend on it.
    leftToRight(box).first()->click();
    QTRY_VERIFY(openDialog<QFileDialog>("backupPanel"));
    QFileDialog *panel = openDialog<QFileDialog>("backupPanel");
    QCOMPARE(panel->parentWidget(), &window);
    QCOMPARE(panel->windowModality(), Qt::WindowModal);
    panel->reject();
    // Waits until the panel is gone, since its parent window is a local that is destroyed when the
    // test returns.
    QTRY_VERIFY(!openDialog<QFileDialog>("backupPanel"));
}

QTEST_MAIN(tst_SheetBackupDialogs)
#include "tst_SheetBackupDialogs.moc"
