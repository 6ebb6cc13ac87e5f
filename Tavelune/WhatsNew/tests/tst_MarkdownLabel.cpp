/*
 * Builds labels from short Markdown strings with one shared look, then checks the resulting
 * document, its height and what a click opens. The link test makes the test object the handler for
 * https, so a click ends in a recorded URL and not in a browser. Points for hit tests come from
 * font metrics and the laid-out document, which keeps them independent of the installed font.
 */
#include "Tavelune/WhatsNew/MarkdownLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTextBlock>

using Tavelune::MarkdownLabel;

namespace {

// In the finished document 1.35 shows up as a proportional line height of 135, 12 as the point
// size, black as the text colour and blue as the link colour.
MarkdownLabel::Look look()
{
    return { 1.35, 12, QFont::Normal, QColor(Qt::black), QColor(0, 0, 255) };
}

} // namespace

class tst_MarkdownLabel : public QObject
{
    Q_OBJECT
public slots:
    // Called by name through QDesktopServices, so it has to stay a slot taking one QUrl.
    void opened(const QUrl &url) { openedUrls << url; }

private slots:
    void textOfMarkup_data();
    void textOfMarkup();
    void oneFontAndLinkColour();
    void heightForWidth();
    void linksOpenOnlyOnTheGlyphs();
    void openableSchemes_data();
    void openableSchemes();

private:
    QList<QUrl> openedUrls;
};

void tst_MarkdownLabel::textOfMarkup_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("plain");
    QTest::newRow("emphasis") << "Some **bold** and *italic*"
                              << "Some bold and italic";
    QTest::newRow("raw HTML stays text") << "a <b>b</b> c"
                                         << "a <b>b</b> c";
    // Only the picture goes; the spaces on both sides of it stay, hence two in a row.
    QTest::newRow("pictures dropped") << "see ![x](https://evil.example/p.png) here"
                                      << "see  here";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_MarkdownLabel::textOfMarkup()
{
    QFETCH(QString, markdown);
    QFETCH(QString, plain);
    MarkdownLabel label(markdown, look());
    QCOMPARE(label.plainText(), plain);
}

void tst_MarkdownLabel::oneFontAndLinkColour()
{
    MarkdownLabel label("Plain **bold** [link](https://example.org/) `code`", look());
    int links = 0;
    for (QTextBlock block = label.document().begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().lineHeight(), 135.0);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QCOMPARE(format.font().pointSizeF(), 12.0);
            QCOMPARE(format.font().weight(), QFont::Normal);
            QVERIFY(!format.fontUnderline());
            const bool isLink = format.isAnchor();
            // The bool counts as 0 or 1. The total is checked at the end, since the loop would
            // also pass if no fragment were a link.
            links += isLink;
            QCOMPARE(format.foreground().color(), isLink ? QColor(0, 0, 255) : QColor(Qt::black));
        }
    }
    QCOMPARE(links, 1);
}

void tst_MarkdownLabel::heightForWidth()
{
    MarkdownLabel label(QString("word ").repeated(80), look());
    QCOMPARE(label.heightForWidth(0), 0);
    QCOMPARE(label.heightForWidth(-5), 0);
    // 400 characters wrap into more lines at 150 pixels than at 600, so the narrower label must be
    // taller.
    const int narrow = label.heightForWidth(150), wide = label.heightForWidth(600);
    QVERIFY(narrow > wide && wide > 0);
}

void tst_MarkdownLabel::linksOpenOnlyOnTheGlyphs()
{
    QDesktopServices::setUrlHandler("https", this, "opened");
    MarkdownLabel label("go [here](https://example.org/a)", look());
    label.resize(400, label.heightForWidth(400));
    const QRectF block = label.document().documentLayout()->blockBoundingRect(label.document().begin());
    const QFontMetricsF metrics(label.document().defaultFont());
    // The width of "go he" puts x in the middle of the word "here", well away from its edges.
    const QPointF onLink(metrics.horizontalAdvance("go he"), block.center().y());
    QCOMPARE(label.linkAt(onLink), std::optional(QUrl("https://example.org/a")));
    // Same line, but far to the right of the last glyph: the empty rest of a line is no link.
    QCOMPARE(label.linkAt(QPointF(390, block.center().y())), std::nullopt);

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(390, int(block.center().y())));
    QVERIFY(openedUrls.isEmpty());
    QTest::mouseClick(&label, Qt::LeftButton, {}, onLink.toPoint());
    QCOMPARE(openedUrls, QList<QUrl> { QUrl("https://example.org/a") });
    // The handler is registered for the whole process, so it is taken back before this object goes
    // away.
    QDesktopServices::unsetUrlHandler("https");
}

void tst_MarkdownLabel::openableSchemes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("openable");
    QTest::newRow("https") << "https://example.org" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:a@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // A relative address has no scheme at all, and that counts as not openable.
    QTest::newRow("relative") << "docs/a.html" << false;
}

void tst_MarkdownLabel::openableSchemes()
{
    QFETCH(QString, url);
    QFETCH(bool, openable);
    QCOMPARE(MarkdownLabel::isOpenableLink(QUrl(url)), openable);
}

QTEST_MAIN(tst_MarkdownLabel)
#include "tst_MarkdownLabel.moc"
