/*
 * Checks how DefaultsPublished turns stored values into typed ones and back, and that ToggleModel
 * equality follows the item and not its check mark. Constructing a DefaultsPublished reads its
 * key, falls back to the given default when the stored value does not fit, and writes the result
 * back in its normal form; assigning writes at once. The tests therefore seed the key first,
 * construct, then look at the value, the store or both. init empties the suite that they share, so
 * one test's keys do not reach the next.
 */
#include "MoreUI/Helpers/DefaultsPublished.h"
#include "MoreUI/Helpers/ToggleModel.h"

#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace MoreUI;

namespace {

enum class Fruit { apple, pear };

// Every value hashes alike.
struct Colliding
{
    int id;
    bool operator==(const Colliding &) const = default;
    friend size_t qHash(const Colliding &, size_t seed) { return seed; }
};

class Owner final : public Vodoziriru::ObservableObject
{
};

} // namespace

// The enum is stored by its text here and by an integer for Level below. Both specialisations have
// to stand before the first DefaultsPublished that uses them is instantiated.
template <> struct MoreUI::RawRepresentable<Fruit>
{
    using RawValue = QString;
    static QString rawValue(Fruit fruit)
    {
        return fruit == Fruit::apple ? QStringLiteral("apple") : QStringLiteral("pear");
    }
    static std::optional<Fruit> fromRawValue(const QString &raw)
    {
        if (raw == QLatin1String("apple"))
            return Fruit::apple;
        if (raw == QLatin1String("pear"))
            return Fruit::pear;
        // An unknown text gives no value, which lets a list drop the piece: plum|pear reads as
        // pear alone.
        return std::nullopt;
    }
};

enum class Level { low = 1, high = 2 };

template <> struct MoreUI::RawRepresentable<Level>
{
    using RawValue = int;
    static int rawValue(Level level) { return int(level); }
    static std::optional<Level> fromRawValue(int raw)
    {
        // The range is checked before the cast, because Level(7) would compile and give a value
        // that is none of the cases.
        return raw == 1 || raw == 2 ? std::optional(Level(raw)) : std::nullopt;
    }
};

using Fruits = std::vector<Fruit>;

class tst_DefaultsPublished : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init opens the suite, so that the standard paths already point
    // at the test locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test function and every data row, so a row that stores nothing really
    // finds its key absent.
    void init()
    {
        m_defaults = &Platform::UserDefaults::suite(QStringLiteral("tst.defaultsPublished"));
        for (const QString &key : m_defaults->keys())
            m_defaults->removeObject(key);
    }

    void colours_data();
    void colours();
    void lists_data();
    void lists();
    void urlsAndRawValues();
    void plainValues();
    void registeringAKeyAgainCancelsTheFirst();
    void toggleModelsAreTheirItems();

private:
    Platform::UserDefaults *m_defaults = nullptr;
    Owner m_owner;
};

void tst_DefaultsPublished::colours_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QString>("writtenBack");
    QTest::newRow("hex text") << QVariant(QStringLiteral("#20A0fF")) << QColor(0x20, 0xA0, 0xFF) << "#20A0FF";
    // Each short digit is doubled: f, a, 0 become FF, AA, 00.
    QTest::newRow("short hex") << QVariant(QStringLiteral("#fa0")) << QColor(0xFF, 0xAA, 0x00) << "#FFAA00";
    // A value of the wrong type gives the default with its alpha of 0x80, yet the text written
    // back holds only the red, green and blue.
    QTest::newRow("a number") << QVariant(42.0) << QColor(0x11, 0x22, 0x33, 0x80) << "#112233";
    QTest::newRow("not hex") << QVariant(QStringLiteral("#zzz")) << QColor(0x11, 0x22, 0x33, 0x80)
                             << "#112233";
    QTest::newRow("nothing") << QVariant() << QColor(0x11, 0x22, 0x33, 0x80) << "#112233";
}

void tst_DefaultsPublished::colours()
{
    QFETCH(QVariant, stored);
    QFETCH(QColor, expected);
    QFETCH(QString, writtenBack);
    if (stored.isValid())
        m_defaults->set(QStringLiteral("colour"), stored);
    DefaultsPublished<QColor> colour(
        &m_owner, QColor(0x11, 0x22, 0x33, 0x80), QStringLiteral("colour"), *m_defaults);
    // rgb() leaves the alpha out, so the alpha needs a check of its own.
    QCOMPARE(colour.get().rgb(), expected.rgb());
    QCOMPARE(colour.get().alpha(), expected.alpha());
    QCOMPARE(m_defaults->string(QStringLiteral("colour")), writtenBack);
    // Every 8-bit channel survives the trip through the text.
    for (int level = 0; level < 256; ++level) {
        // The writer and the reader are separate objects on one key, so the value has to pass
        // through the stored text: level 1 gives the colour (1, 254, 1), written as #01FE01.
        DefaultsPublished<QColor> writer(&m_owner, QColor(), QStringLiteral("colour"), *m_defaults);
        writer = QColor(level, 255 - level, level);
        DefaultsPublished<QColor> reread(&m_owner, QColor(), QStringLiteral("colour"), *m_defaults);
        QCOMPARE(reread.get(), QColor(level, 255 - level, level));
    }
}

void tst_DefaultsPublished::lists_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Fruits>("expected");
    QTest::addColumn<QString>("writtenBack");
    QTest::newRow("empty pieces dropped")
        << QVariant(QStringLiteral("pear||apple")) << Fruits { Fruit::pear, Fruit::apple } << "pear|apple";
    QTest::newRow("unknown pieces dropped")
        << QVariant(QStringLiteral("plum|pear")) << Fruits { Fruit::pear } << "pear";
    QTest::newRow("empty text is an empty list") << QVariant(QString(u""_qs)) << Fruits {} << "";
    // 3.0 is no text, so the whole list falls back to the default, unlike a text with bad pieces,
    // which keeps the good ones.
    QTest::newRow("a non-text gives the default") << QVariant(3.0) << Fruits { Fruit::apple } << "apple";
    QTest::newRow("nothing stored") << QVariant() << Fruits { Fruit::apple } << "apple";
}

void tst_DefaultsPublished::lists()
{
    QFETCH(QVariant, stored);
    QFETCH(Fruits, expected);
    QFETCH(QString, writtenBack);
    if (stored.isValid())
        m_defaults->set(QStringLiteral("fruits"), stored);
    DefaultsPublished<Fruits> fruits(
        &m_owner, Fruits { Fruit::apple }, QStringLiteral("fruits"), *m_defaults);
    QCOMPARE(fruits.get(), expected);
    QCOMPARE(m_defaults->string(QStringLiteral("fruits")), writtenBack);
}

void tst_DefaultsPublished::urlsAndRawValues()
{
    DefaultsPublished<QUrl> url(
        &m_owner, QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")), QStringLiteral("url"), *m_defaults);
    // A local file is stored as its plain path, with the space left as it is, and not as a file
    // URL.
    QCOMPARE(m_defaults->string(QStringLiteral("url")), QStringLiteral("/tmp/a b.txt"));
    m_defaults->setInteger(QStringLiteral("url"), 5); // not a text: the default
    DefaultsPublished<QUrl> other(
        &m_owner, QUrl::fromLocalFile(QStringLiteral("/x")), QStringLiteral("url"), *m_defaults);
    QCOMPARE(other.get(), QUrl::fromLocalFile(QStringLiteral("/x")));
    m_defaults->setString(QStringLiteral("url"), QStringLiteral("/home/me/song.mp3"));
    DefaultsPublished<QUrl> read(&m_owner, QUrl(), QStringLiteral("url"), *m_defaults);
    QCOMPARE(read.get(), QUrl::fromLocalFile(QStringLiteral("/home/me/song.mp3")));
    QVERIFY(read.get().isLocalFile());

    // Numbers come back from the file as doubles; a whole one still reads as the raw integer.
    m_defaults->setDouble(QStringLiteral("level"), 2.0);
    QCOMPARE(DefaultsPublished<Level>(&m_owner, Level::low, QStringLiteral("level"), *m_defaults).get(),
        Level::high);
    // 2.5 is not whole, 7.0 is whole but no case, and "2" is a text: each gives the default, low,
    // and its raw value 1 replaces the unusable one in the store.
    for (const QVariant &unusable : { QVariant(2.5), QVariant(7.0), QVariant(QStringLiteral("2")) }) {
        m_defaults->set(QStringLiteral("level"), unusable);
        QCOMPARE(DefaultsPublished<Level>(&m_owner, Level::low, QStringLiteral("level"), *m_defaults).get(),
            Level::low);
        QCOMPARE(m_defaults->object(QStringLiteral("level")), QVariant(1));
    }
}

void tst_DefaultsPublished::plainValues()
{
    m_defaults->setDouble(QStringLiteral("count"), 12.0);
    DefaultsPublished<int> count(&m_owner, 3, QStringLiteral("count"), *m_defaults);
    QCOMPARE(count.get(), 12);
    count = 13;
    QCOMPARE(m_defaults->integer(QStringLiteral("count")), 13);
    m_defaults->setString(QStringLiteral("flag"), QStringLiteral("true")); // a text is not a Boolean
    DefaultsPublished<bool> flag(&m_owner, false, QStringLiteral("flag"), *m_defaults);
    // Had the text been converted, the flag would be true; instead the default wins and replaces
    // the text with a real Boolean.
    QCOMPARE(flag.get(), false);
    QCOMPARE(m_defaults->object(QStringLiteral("flag")), QVariant(false));
    DefaultsPublished<QString> name(&m_owner, QStringLiteral("x"), QStringLiteral("name"), *m_defaults);
    name = QStringLiteral("y");
    QCOMPARE(m_defaults->string(QStringLiteral("name")), QStringLiteral("y"));
}

void tst_DefaultsPublished::registeringAKeyAgainCancelsTheFirst()
{
    DefaultsPublished<int> first(&m_owner, 1, QStringLiteral("shared"), *m_defaults);
    DefaultsPublished<int> second(&m_owner, 2, QStringLiteral("shared"), *m_defaults);
    QCOMPARE(second.get(), 1); // read what the first wrote back
    // The second registration took the key over, so this assignment stays out of the store, which
    // keeps the 1 written when first was made.
    first = 10;
    QCOMPARE(m_defaults->integer(QStringLiteral("shared")), 1);
    second = 20;
    QCOMPARE(m_defaults->integer(QStringLiteral("shared")), 20);
}

void tst_DefaultsPublished::toggleModelsAreTheirItems()
{
    const ToggleModel<QString> on(QStringLiteral("a"));
    const ToggleModel<QString> off(QStringLiteral("a"), false);
    QVERIFY(on.checked());
    QVERIFY(on == off);
    QCOMPARE(qHash(on), qHash(off));
    QCOMPARE(QSet<ToggleModel<QString>>({ on, off }).size(), 1);
    // Items that collide in the hash are still different entries.
    QVERIFY(!(ToggleModel(Colliding { 1 }) == ToggleModel(Colliding { 2 })));
    QCOMPARE(qHash(ToggleModel(Colliding { 1 })), qHash(ToggleModel(Colliding { 2 })));
}

QTEST_GUILESS_MAIN(tst_DefaultsPublished)
#include "tst_DefaultsPublished.moc"
