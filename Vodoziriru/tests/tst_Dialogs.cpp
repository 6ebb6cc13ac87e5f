/*
 * Checks the open and save dialogs in two ways. The set-up functions are applied to a QFileDialog
 * that is never shown, and its properties are read back. The blocking calls open, openMany and
 * save run for real, with a callback queued beforehand that accepts or rejects the dialog from
 * inside its modal loop. The files and folders used lie in one temporary folder shared by the
 * tests.
 */
#include "Vodoziriru/System/MacOsDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace Vodoziriru;

namespace {

// Acts on the dialog once its modal loop runs, so exec() returns.
void whenShown(std::function<void(QFileDialog *)> act)
{
    // The zero timer fires only once an event loop runs, which here is the dialog's own. So
    // whenShown must come before the blocking call, and again before each further dialog, as the
    // timer fires once.
    QTimer::singleShot(0, [act] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // QVERIFY returns from this lambda only, so act is never called with a null panel.
        QVERIFY(panel);
        act(panel);
    });
}

} // namespace

class tst_Dialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openSetUp();
    void saveSetUp();
    void cancelGivesNothing();
    void choicesRespectTheSettings();
    void saveGivesTheChosenName();
    void startsInDocumentsOrHome();

private:
    QTemporaryDir m_dir;
};

void tst_Dialogs::initTestCase()
{
    // Set before any test runs, so that QStandardPaths gives test locations for settings and data
    // instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QFile f(m_dir.filePath("doc.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void tst_Dialogs::openSetUp()
{
    QFileDialog panel;
    // Kept to show that a missing prompt (std::nullopt) leaves the button's default label alone.
    const QString before = panel.labelText(QFileDialog::Accept);
    MacOsDialogs::setUpOpenPanel(panel, "Pick", {}, QUrl(), std::nullopt, false);
    QCOMPARE(panel.windowTitle(), QString("Pick"));
    QCOMPARE(panel.labelText(QFileDialog::Accept), before);
    QVERIFY(!(panel.filter() & QDir::Hidden));
    QVERIFY(panel.isSizeGripEnabled());

    QFileDialog dirs;
    MacOsDialogs::setUpOpenPanel(dirs, "Folder",
        { MacOsDlgSettings::canChooseDirs, MacOsDlgSettings::showsHiddenFiles },
        QUrl::fromLocalFile(m_dir.path()), QString("Use"), true);
    // The last argument asks for several choices, yet with canChooseDirs the mode stays Directory.
    // With canChooseFiles, further down, the same argument gives ExistingFiles.
    QCOMPARE(dirs.fileMode(), QFileDialog::Directory);
    QVERIFY(dirs.filter() & QDir::Hidden);
    QCOMPARE(dirs.labelText(QFileDialog::Accept), QString("Use"));
    QCOMPARE(dirs.directory().absolutePath(), QDir(m_dir.path()).absolutePath());

    QFileDialog many;
    MacOsDialogs::setUpOpenPanel(
        many, "Files", { MacOsDlgSettings::canChooseFiles }, QUrl(), std::nullopt, true);
    QCOMPARE(many.fileMode(), QFileDialog::ExistingFiles);
}

void tst_Dialogs::saveSetUp()
{
    QFileDialog panel;
    MacOsDialogs::setUpSavePanel(panel, "Export", QUrl::fromLocalFile(m_dir.path()), "stats.csv",
        { MacOsSaveDlgSettings::showsHiddenFiles });
    QCOMPARE(panel.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(panel.windowTitle(), QString("Export"));
    QVERIFY(panel.filter() & QDir::Hidden);
    QCOMPARE(panel.directory().absolutePath(), QDir(m_dir.path()).absolutePath());
}

void tst_Dialogs::cancelGivesNothing()
{
    whenShown([](QFileDialog *panel) { panel->reject(); });
    QVERIFY(!MacOsDialogs::open("t", { MacOsDlgSettings::canChooseFiles }));
    whenShown([](QFileDialog *panel) { panel->reject(); });
    QVERIFY(!MacOsDialogs::openMany("t", { MacOsDlgSettings::canChooseFiles }));
    whenShown([](QFileDialog *panel) { panel->reject(); });
    QVERIFY(!MacOsDialogs::save("t", QUrl::fromLocalFile(m_dir.path()), "x", {}));
}

void tst_Dialogs::choicesRespectTheSettings()
{
    const QUrl doc = QUrl::fromLocalFile(m_dir.filePath("doc.txt"));
    // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
    const auto choose = [&](QFileDialog *panel) {
        panel->selectUrl(doc);
        QMetaObject::invokeMethod(panel, "accept");
    };
    whenShown(choose);
    QCOMPARE(MacOsDialogs::open("t", { MacOsDlgSettings::canChooseFiles }, QUrl::fromLocalFile(m_dir.path())),
        doc);
    // Neither kind allowed: nothing comes back.
    whenShown(choose);
    QVERIFY(!MacOsDialogs::open("t", {}, QUrl::fromLocalFile(m_dir.path())));
    whenShown(choose);
    // openMany gives a list even for a single choice, wrapped in an optional that is empty after a
    // cancel.
    QCOMPARE(
        MacOsDialogs::openMany("t", { MacOsDlgSettings::canChooseFiles }, QUrl::fromLocalFile(m_dir.path())),
        std::optional<QList<QUrl>>({ doc }));
}

void tst_Dialogs::saveGivesTheChosenName()
{
    // Accepts without touching the dialog, so the chosen name can only come from the suggested
    // "new.csv". The file need not exist.
    whenShown([](QFileDialog *panel) { QMetaObject::invokeMethod(panel, "accept"); });
    const auto chosen = MacOsDialogs::save("t", QUrl::fromLocalFile(m_dir.path()), "new.csv", {});
    QVERIFY(chosen);
    QCOMPARE(chosen->toLocalFile(), QDir(m_dir.path()).absoluteFilePath("new.csv"));
}

// Without a folder of its own a dialog opens in the user's documents folder, or
// in their home while there is none, never in the working folder.
void tst_Dialogs::startsInDocumentsOrHome()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString working = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    // The working folder differs from the temporary home, so a dialog that opened there would fail
    // the comparisons below.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Asked for only after HOME has changed, so the path lies in the temporary home.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const auto openIn = [] {
        QFileDialog panel;
        MacOsDialogs::setUpOpenPanel(
            panel, "Import", { MacOsDlgSettings::canChooseFiles }, QUrl(), {}, false);
        return panel.directory().absolutePath();
    };
    const auto saveIn = [](const QString &asked) {
        QFileDialog panel;
        MacOsDialogs::setUpSavePanel(panel, "Export", QUrl::fromLocalFile(asked), "stats.csv", {});
        return panel.directory().absolutePath();
    };
    // The order matters: these two run while the documents folder doesn't exist yet and must end
    // in home, the next two after mkpath has made it.
    const QString inHome = openIn();
    const QString savedInHome = saveIn(documents);
    QVERIFY(QDir().mkpath(documents));
    const QString inDocuments = openIn();
    // The folder asked for, "gone", is never created, so the dialog must end in the documents
    // folder.
    const QString savedInDocuments = saveIn(documents + "/gone");

    // The environment and working folder are restored before the results are compared, because a
    // failing QCOMPARE leaves the function at once and would skip the clean-up.
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // qgetenv gives a null array for an unset variable. Putting that back would leave the variable
    // set but empty, so it is removed.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(documents, home.filePath("Documents"));
    QCOMPARE(inHome, QDir(home.path()).absolutePath());
    QCOMPARE(savedInHome, QDir(home.path()).absolutePath());
    QCOMPARE(inDocuments, QDir(documents).absolutePath());
    QCOMPARE(savedInDocuments, QDir(documents).absolutePath());
}

QTEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"
