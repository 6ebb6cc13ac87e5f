#include "Tavelune/Settings/SheetBackupDialogs.h"
#include "Tavelune/Settings/StatisticsBackupTexts.h"

#include "MoreUI/Helpers/CopiedTextCleaner.h"
#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Extensions/String+Path.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>

using namespace Tavelune;

// The folder path of the import's result, copied out of its message, is the
// path the user can paste into a shell or a file manager: the joiner that
// keeps its leading "/" from ending a line stays on screen only.
class tst_CopiedFolderPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { new MoreUI::CopiedTextCleaner(QCoreApplication::instance()); }
    void cleanup();
    void selectionCopiesThePlainPath_data();
    void selectionCopiesThePlainPath();
    void otherCopiesKeepTheirText();
};

void tst_CopiedFolderPath::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w))
            w->close();
}

void tst_CopiedFolderPath::selectionCopiesThePlainPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("outside the home folder") << QStringLiteral("/tmp/run-1/Tavelune/backups");
    QTest::newRow("in the home folder")
        << Vodoziriru::pathExpandingHomeWithTilde(QStringLiteral("~/.local/share/Tavelune/backups"));
}

void tst_CopiedFolderPath::selectionCopiesThePlainPath()
{
    QFETCH(QString, folder);
    const QString shown = Vodoziriru::abbreviatingHomeWithTilde(folder);
    SheetBackupDialogs dialogs;
    dialogs.showAlert({ MoreUI::localized(QStringLiteral("stats_import_done_title")),
                          StatisticsBackupTexts::doneMessage(3, 1,
                              StatisticsBackupTexts::SafetyCopy { folder, QDateTime::currentDateTime() }, {}),
                          { QStringLiteral("OK") } },
        [](int) {});
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("backupAlert") && w->isVisible())
            box = qobject_cast<QMessageBox *>(w);
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    QVERIFY(message);
    QVERIFY(message->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The path as the message lays it out, joiner and all.
    QTextDocument layout;
    layout.setHtml(message->text());
    const QString wrapped = Vodoziriru::wrappingPath(shown);
    QVERIFY(wrapped != shown);
    const qsizetype at = layout.toPlainText().indexOf(wrapped);
    QVERIFY2(at >= 0, qPrintable(layout.toPlainText()));

    QClipboard *clipboard = QGuiApplication::clipboard();
    message->setFocus();
    message->setSelection(int(at), int(wrapped.size()));
    QCOMPARE(message->selectedText(), wrapped);
    QTest::keyClick(message, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(clipboard->text(), shown);

    // The whole message, as a user selects the sentence with the pointer.
    message->setSelection(0, int(layout.toPlainText().size()));
    QTest::keyClick(message, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(clipboard->text().contains(shown));
    QVERIFY(!clipboard->text().contains(QChar(0x2060)));
    QVERIFY(!clipboard->mimeData()->html().contains(QChar(0x2060)));

    // The selection that a middle click pastes holds the plain path too.
    if (clipboard->supportsSelection()) {
        clipboard->setText(wrapped, QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), shown);
    }
}

// A text without a joiner is left as it was put, rich form and all.
void tst_CopiedFolderPath::otherCopiesKeepTheirText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setText(QStringLiteral("/tmp/x"));
    data->setData(QStringLiteral("application/x-tavelune-test"), "kept");
    clipboard->setMimeData(data);
    QCOMPARE(clipboard->text(), QStringLiteral("/tmp/x"));
    QCOMPARE(clipboard->mimeData()->data(QStringLiteral("application/x-tavelune-test")), QByteArray("kept"));
}

QTEST_MAIN(tst_CopiedFolderPath)
#include "tst_CopiedFolderPath.moc"
