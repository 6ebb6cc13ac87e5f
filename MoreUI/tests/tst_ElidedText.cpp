/*
 * Checks the text cutter by giving it just enough room for a chosen beginning plus an ellipsis,
 * then comparing the cut text. Each data row names the full text, the part the room is measured
 * for and the result expected. The room is computed from the same metrics that are handed to the
 * cutter, so the rows hold whatever font is installed.
 */
#include "MoreUI/Painting/ElidedText.h"
#include "MoreUI/Painting/Fonts.h"

#include <QTest>

// A text cut to its room ends in an ellipsis that no space stands before.
class tst_ElidedText : public QObject
{
    Q_OBJECT
private slots:
    void cutsWithoutASpaceBeforeTheEllipsis_data();
    void cutsWithoutASpaceBeforeTheEllipsis();
};

void tst_ElidedText::cutsWithoutASpaceBeforeTheEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept"); // what room is given for, before the ellipsis
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << QStringLiteral("Thesis") << QStringLiteral("Thesis") << QStringLiteral("Thesis");
    QTest::newRow("cut after a space") << QStringLiteral("Client work for Acme")
                                       << QStringLiteral("Client work ") << QStringLiteral("Client work…");
    // The room would take both spaces, yet the whole run of them has to go, not just the last one.
    QTest::newRow("cut after two spaces")
        << QStringLiteral("Client  work") << QStringLiteral("Client  ") << QStringLiteral("Client…");
    QTest::newRow("cut in a word") << QStringLiteral("Client work for Acme") << QStringLiteral("Client wo")
                                   << QStringLiteral("Client wo…");
    QTest::newRow("Cyrillic, cut after a one-letter word")
        << QStringLiteral("Работа для клиента с длинным именем") << QStringLiteral("Работа для клиента с ")
        << QStringLiteral("Работа для клиента с…");
}

void tst_ElidedText::cutsWithoutASpaceBeforeTheEllipsis()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    const QFontMetricsF metrics(MoreUI::Fonts::text(10, QFont::DemiBold));
    // When the text fits, the room is its exact width, with nothing added for an ellipsis.
    // Otherwise it is the width of the kept part with the ellipsis, and the extra 0.5 keeps
    // rounding from costing a character.
    const qreal room = kept == text ? metrics.horizontalAdvance(text)
                                    : metrics.horizontalAdvance(kept + QChar(0x2026)) + 0.5;
    const QString cut = MoreUI::elidedRight(metrics, text, room);
    QCOMPARE(cut, shown);
    QVERIFY(metrics.horizontalAdvance(cut) <= room);
}

QTEST_MAIN(tst_ElidedText)
#include "tst_ElidedText.moc"
