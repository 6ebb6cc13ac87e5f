/*
 * Checks that Qt's own widgets speak the locale the test forces. Each row sets a locale and has
 * installQtTranslations look for Qt's texts; the first test then reads the labels of a file dialog
 * and a line edit's context menu, the second expects no translator and an English menu. The
 * translators are kept in members rather than in the test functions, so that cleanup, which QtTest
 * runs after each row, can take them off the application even when a check has returned early.
 */
#include "MoreUI/Localization/KeyNameTranslator.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/QtTranslations.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// A text in the language of the Cyrillic tables: Cyrillic letters and no
// Latin ones, leaving out the key that a menu item writes after a tab.
bool isCyrillic(const QString &text)
{
    // "Отменить\tCtrl+Z" is cut to "Отменить"; with the key left on, the Latin letters of Ctrl
    // would turn the answer to false.
    const QString shown = text.section(u'\t', 0, 0);
    // Starts false, so an empty text, or one of digits and signs alone, does not pass as
    // translated.
    bool cyrillic = false;
    for (const QChar c : shown) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return false;
        cyrillic = cyrillic || (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF);
    }
    return cyrillic;
}

} // namespace

// Qt's own dialogs and menus speak the program's language, as the program
// starts them: Qt's base translation first, the key names over it.
class tst_QtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void fileDialogAndTextMenuInTheSessionsLanguage_data();
    void fileDialogAndTextMenuInTheSessionsLanguage();
    void nothingToInstall_data();
    void nothingToInstall();

private:
    void install();

    // Owned by the test and deleted in cleanup; null while no Qt translation is installed.
    QTranslator *m_qt = nullptr;
    std::unique_ptr<MoreUI::KeyNameTranslator> m_keys;
};

void tst_QtTranslations::cleanup()
{
    // Null after a skipped row and after one that found nothing to install.
    if (m_qt) {
        QCoreApplication::removeTranslator(m_qt);
        delete std::exchange(m_qt, nullptr);
    }
    if (m_keys)
        QCoreApplication::removeTranslator(m_keys.get());
    m_keys.reset();
    // Ends the forced locale, so the next row does not inherit it.
    MoreUI::setForceCurrentLocale(std::nullopt);
}

void tst_QtTranslations::install()
{
    // Qt asks the translator installed last first. In the other order, Qt's base translation would
    // answer for the key names before KeyNameTranslator is asked.
    m_qt = MoreUI::installQtTranslations(*QCoreApplication::instance());
    m_keys = std::make_unique<MoreUI::KeyNameTranslator>();
    QCoreApplication::installTranslator(m_keys.get());
}

void tst_QtTranslations::fileDialogAndTextMenuInTheSessionsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("Russian") << QStringLiteral("ru_RU");
    QTest::newRow("Ukrainian") << QStringLiteral("uk_UA");
}

void tst_QtTranslations::fileDialogAndTextMenuInTheSessionsLanguage()
{
    QFETCH(QString, locale);
    // Qt names these files by language alone: "ru_RU" is cut to "ru" and gives qtbase_ru.qm.
    const QString file = QStringLiteral("%1/qtbase_%2.qm")
                             .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath), locale.left(2));
    if (!QFile::exists(file))
        QSKIP(qPrintable(
            file + QStringLiteral(" is missing: the package qt6-translations-l10n is not installed")));
    MoreUI::setForceCurrentLocale(locale);
    install();
    QVERIFY(m_qt);

    QFileDialog dialog;
    // The platform's own dialog would have none of the child widgets looked up by name below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    for (const char *name : { "lookInLabel", "fileNameLabel", "fileTypeLabel" }) {
        const QLabel *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY2(label && isCyrillic(label->text()), name);
    }
    const auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QVERIFY2(isCyrillic(buttons->button(QDialogButtonBox::Cancel)->text()),
        qPrintable(buttons->button(QDialogButtonBox::Cancel)->text()));
    const auto *files = dialog.findChild<QAbstractItemView *>(QStringLiteral("treeView"));
    QVERIFY(files);
    const QString nameColumn = files->model()->headerData(0, Qt::Horizontal).toString();
    QVERIFY2(isCyrillic(nameColumn), qPrintable(nameColumn));

    QLineEdit field;
    // The menu belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    int items = 0;
    for (const QAction *action : menu->actions()) {
        // A separator has no text, which isCyrillic would refuse.
        if (action->isSeparator())
            continue;
        ++items;
        QVERIFY2(isCyrillic(action->text()), qPrintable(action->text()));
    }
    // Without the count, a menu with no entries would pass the loop unchecked.
    QCOMPARE(items, 7); // undo, redo, cut, copy, paste, delete, select all
}

void tst_QtTranslations::nothingToInstall_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("emptyFolder");
    QTest::newRow("English") << QStringLiteral("en_US") << false;
    // The program has no German tables and speaks English: so does Qt.
    QTest::newRow("a language without tables") << QStringLiteral("de_DE") << false;
    QTest::newRow("no translations installed") << QStringLiteral("ru_RU") << true;
}

void tst_QtTranslations::nothingToInstall()
{
    QFETCH(QString, locale);
    QFETCH(bool, emptyFolder);
    MoreUI::setForceCurrentLocale(locale);
    QTemporaryDir empty;
    // The empty folder stands for a system without Qt's translations, whether or not this machine
    // has them.
    m_qt = emptyFolder ? MoreUI::installQtTranslations(*QCoreApplication::instance(), empty.path())
                       : MoreUI::installQtTranslations(*QCoreApplication::instance());
    QVERIFY(!m_qt);
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    // Undo is the menu's first entry; its key after the tab is cut off before comparing.
    QCOMPARE(menu->actions().constFirst()->text().section(u'\t', 0, 0), QStringLiteral("&Undo"));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_QtTranslations.moc"
