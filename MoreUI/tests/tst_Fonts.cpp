/*
 * Checks which families Fonts settles on, how its digits font draws, and how font files are found
 * and loaded. The first two checks need Inter and JetBrains Mono to be available where the tests
 * run. The lookup checks work on temporary folders with dummy files, since there only names and
 * order matter. The last one changes environment variables of the whole process and puts the
 * earlier values back at its end.
 */
#include "MoreUI/Painting/Fonts.h"

#include "TestSupport/WriteFile.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace MoreUI;

class tst_Fonts : public QObject
{
    Q_OBJECT
private slots:
    void installedFaces();
    void digitsDrawAsShaped_data();
    void digitsDrawAsShaped();
    void faceFilesByName();
    void fallbackWhenNothingLoads();
    void foldersFollowTheEnvironment();
};

void tst_Fonts::installedFaces()
{
    QCOMPARE(Fonts::textFamily(), "Inter");
    QCOMPARE(Fonts::digitsFamily(), "JetBrains Mono");
    const QFont text = Fonts::text(13, QFont::Bold);
    // QFontInfo reports the font that was really matched; QFont::family() would only repeat the
    // name asked for.
    QCOMPARE(QFontInfo(text).family(), "Inter");
    QCOMPARE(text.pointSizeF(), 13.0);
    QCOMPARE(text.weight(), QFont::Bold);
    const QFont digits = Fonts::digits(56.5);
    QCOMPARE(QFontInfo(digits).family(), "JetBrains Mono");
    QVERIFY(QFontInfo(digits).fixedPitch());
    QCOMPARE(digits.weight(), QFont::Normal);
}

namespace {

// Draws onto a canvas of fixed size, so two results can be compared pixel by pixel and a shift in
// position counts as a difference.
QImage drawn(const QFont &font, const QString &text)
{
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

} // namespace

void tst_Fonts::digitsDrawAsShaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::newRow("countdown") << "24'56" << int(QFont::Bold) << false;
    QTest::newRow("separator") << "'" << int(QFont::DemiBold) << true;
    QTest::newRow("clock") << "09:41" << int(QFont::DemiBold) << false;
    QTest::newRow("every digit") << "0123456789" << int(QFont::Medium) << false;
    QTest::newRow("duration") << "1h 25m" << int(QFont::DemiBold) << false;
    QTest::newRow("russian") << "1 ч 25 мин" << int(QFont::Normal) << false;
}

// The digits face skips text shaping and kerning; what it shows must look as it
// would shaped and kerned.
void tst_Fonts::digitsDrawAsShaped()
{
    QFETCH(QString, text);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFont digits = Fonts::digits(30, QFont::Weight(weight));
    digits.setItalic(italic);
    QFont shaped = digits;
    shaped.setStyleStrategy(QFont::PreferDefault);
    shaped.setKerning(true);
    // Without a difference in strategy both images would come from the same settings and the
    // comparison below would prove nothing.
    QVERIFY(digits.styleStrategy() != shaped.styleStrategy());
    QCOMPARE(drawn(digits, text), drawn(shaped, text));
}

void tst_Fonts::faceFilesByName()
{
    QTemporaryDir system;
    QTemporaryDir user;
    // Subfolders are searched and the ending matches in either case, but the name must start with
    // the family and a hyphen: InterDisplay and Other-Inter stay out, as does the .txt file.
    for (const char *name : { "Inter-Regular.otf", "sub/Inter-Bold.TTF", "InterDisplay-Bold.otf",
             "Inter-notes.txt", "Other-Inter-Regular.otf" })
        TestSupport::writeFile(system.filePath(QString::fromLatin1(name)), "x");
    for (const char *name : { "Inter-Regular.otf", "Inter-Thin.ttf" })
        TestSupport::writeFile(user.filePath(QString::fromLatin1(name)), "x");

    const QStringList found = Fonts::faceFiles({ user.path(), system.path() }, QStringLiteral("Inter"));
    // Folders count in the order given. Inter-Regular.otf exists in both, and only the one in the
    // user folder, listed first, is returned.
    const QStringList expected { user.filePath("Inter-Regular.otf"), user.filePath("Inter-Thin.ttf"),
        system.filePath("sub/Inter-Bold.TTF") };
    QCOMPARE(found, expected);
    QVERIFY(Fonts::faceFiles({ system.filePath("missing") }, QStringLiteral("Inter")).isEmpty());
}

void tst_Fonts::fallbackWhenNothingLoads()
{
    QTemporaryDir folder;
    const QString notAFont = folder.filePath("Inter-Regular.otf");
    TestSupport::writeFile(notAFont, "not a font");
    // A file that exists but holds no font ends in the same fallback name as an empty list.
    QCOMPARE(Fonts::loadFamily({ notAFont }, QStringLiteral("Fallback Sans")), "Fallback Sans");
    QCOMPARE(Fonts::loadFamily({}, QStringLiteral("Fallback Sans")), "Fallback Sans");
}

void tst_Fonts::foldersFollowTheEnvironment()
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", "/home/u/.data");
    qputenv("XDG_DATA_DIRS", "/opt/share:/usr/share");
    QCOMPARE(
        Fonts::fontFolders(), QStringList({ "/home/u/.data/fonts", "/opt/share/fonts", "/usr/share/fonts" }));
    // Unset, the variable gives way to the standard folders /usr/local/share and /usr/share.
    // mid(1) skips the entry from XDG_DATA_HOME, which was checked above.
    qunsetenv("XDG_DATA_DIRS");
    QCOMPARE(Fonts::fontFolders().mid(1), QStringList({ "/usr/local/share/fonts", "/usr/share/fonts" }));
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
}

QTEST_MAIN(tst_Fonts)
#include "tst_Fonts.moc"
