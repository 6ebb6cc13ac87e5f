#include "MoreUI/Helpers/MessageBoxWidth.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

// A message box's texts take the width of the longer one unwrapped, up to
// about sixty characters a line, however wide the box itself is.
class tst_MessageBoxWidth : public QObject
{
    Q_OBJECT
private slots:
    void textsWrapAtAboutSixtyCharacters_data();
    void textsWrapAtAboutSixtyCharacters();
};

void tst_MessageBoxWidth::textsWrapAtAboutSixtyCharacters_data()
{
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short") << QStringLiteral("Nothing is lost.") << false;
    QTest::newRow("long") << QStringLiteral("The report describes the running program: versions, computer model "
                                            "and memory, timer, music and sound state, statistics counts, CPU and "
                                            "memory use and recent errors.")
                          << true;
}

void tst_MessageBoxWidth::textsWrapAtAboutSixtyCharacters()
{
    QFETCH(QString, informative);
    QFETCH(bool, wraps);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Add a report?"));
    box.setInformativeText(informative);
    MoreUI::fitMessageBoxWidth(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    if (wraps) {
        // Characters of this text a line holds.
        const double perLine = label->width() * double(informative.size()) / metrics.horizontalAdvance(informative);
        QVERIFY2(perLine > 57 && perLine < 63, qPrintable(QString::number(perLine)));
        QVERIFY(label->height() > 2 * metrics.height());
    } else {
        QCOMPARE(label->width(), metrics.horizontalAdvance(informative));
    }
    // The question above takes the same width.
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->width(), label->width());
}

QTEST_MAIN(tst_MessageBoxWidth)
#include "tst_MessageBoxWidth.moc"
