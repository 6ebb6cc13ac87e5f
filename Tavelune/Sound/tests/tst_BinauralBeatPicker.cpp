#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/BinauralBeatPicker.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// The chip's colour away from its text.
QColor chipColour(QWidget *chip)
{
    return chip->grab().toImage().pixelColor(6, chip->height() / 2);
}

int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Drawn faded (the chips are not hovered), the highlighted chip is still
// nearer the highlight colour than the tile colour.
bool looksHighlighted(const QColor &colour)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    return distance(colour, palette.today) < distance(colour, palette.tile);
}

} // namespace

class tst_BinauralBeatPicker : public QObject
{
    Q_OBJECT
private slots:
    void highlightsTheNearestPreset_data();
    void highlightsTheNearestPreset();
    void choosingStoresRetunesAndStaysOpen();
};

void tst_BinauralBeatPicker::highlightsTheNearestPreset_data()
{
    QTest::addColumn<int>("beatHz");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("hint");
    QTest::newRow("15 Hz is calm") << 15 << 1
                                   << MoreUI::localized(u"murmel_beat_hint_calm.%lld"_s, qlonglong(10));
    QTest::newRow("a tie keeps the lower")
        << 8 << 0 << MoreUI::localized(u"murmel_beat_hint_rest.%lld"_s, qlonglong(6));
    QTest::newRow("above all") << 90 << 3
                               << MoreUI::localized(u"murmel_beat_hint_deep.%lld"_s, qlonglong(40));
}

void tst_BinauralBeatPicker::highlightsTheNearestPreset()
{
    QFETCH(int, beatHz);
    QFETCH(int, selected);
    QFETCH(QString, hint);
    Vodoziriru::Published<int> beat(nullptr, beatHz);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();
    QCOMPARE(picker.hintText(), hint);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(
            looksHighlighted(chipColour(picker.chip(i))) == (i == selected), qPrintable(QString::number(i)));
}

void tst_BinauralBeatPicker::choosingStoresRetunesAndStaysOpen()
{
    const std::shared_ptr<MurmelSynth::Voice> voice = MurmelSynth::shared().voice(Murmel::binaural);
    QVERIFY(voice);
    Vodoziriru::Published<int> beat(nullptr, 10);
    BinauralBeatPicker picker(ThemeManager::shared(), beat);
    picker.show();

    QTest::mouseClick(picker.chip(3), Qt::LeftButton);
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 40);
    QCOMPARE(voice->beatHz(), 40.0);
    QCOMPARE(beat(), 40);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.hintText(), MoreUI::localized(u"murmel_beat_hint_deep.%lld"_s, qlonglong(40)));
    QVERIFY(looksHighlighted(chipColour(picker.chip(3))));
    QVERIFY(!looksHighlighted(chipColour(picker.chip(1))));

    // The highlighted chip again stores and retunes again.
    ConfigFile::setField(&ConfigFile::binauralBeatHz, 33);
    voice->setBeatHz(33);
    QTest::mouseClick(picker.chip(3), Qt::LeftButton);
    QCOMPARE(ConfigFile::stored().binauralBeatHz, 40);
    QCOMPARE(voice->beatHz(), 40.0);
}

QTEST_MAIN(tst_BinauralBeatPicker)
#include "tst_BinauralBeatPicker.moc"
