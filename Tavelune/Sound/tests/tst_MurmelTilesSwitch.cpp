/*
 * Checks the decision behind a single switch for the sound tiles, a function of the tile list and
 * the recent sounds. With tiles on, they go off and are remembered; with none on, recent sounds
 * that have a tile come on; if that leaves nothing, the panel is opened.
 */
#include "Tavelune/Sound/MurmelTilesSwitch.h"

#include <QTest>

using namespace Tavelune;
using Outcome = MurmelTilesSwitch::Outcome;

namespace {

// "R.f" is rain on and fire off; the volume rides along unchanged.
std::vector<MurmelCnfg> tiles(const char *pattern)
{
    // Positions stand for rain, fire, river and clock, with volumes 0.1 to 0.4, so a pattern may
    // have at most four characters. Any character but 'x' gives a disabled tile: "x-" is rain on
    // at 0.1 and fire off at 0.2.
    std::vector<MurmelCnfg> out;
    const Murmel sounds[] = { Murmel::rain, Murmel::fire, Murmel::river, Murmel::clock };
    for (int i = 0; pattern[i]; ++i)
        out.push_back({ sounds[i], 0.1f * float(i + 1), pattern[i] == 'x' ? false : true });
    return out;
}

} // namespace

class tst_MurmelTilesSwitch : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
};

void tst_MurmelTilesSwitch::decide_data()
{
    QTest::addColumn<std::vector<MurmelCnfg>>("list");
    QTest::addColumn<std::vector<Murmel>>("recent");
    QTest::addColumn<Outcome>("expected");

    // 'x' marks a tile that is on.
    QTest::newRow("tiles on: all off, remembered in tile order")
        << tiles("x-x-") << std::vector { Murmel::fire }
        << Outcome::turnOff(tiles("----"), { Murmel::rain, Murmel::river });
    // Train has no tile and is dropped; clock stays ahead of rain although its tile comes last.
    QTest::newRow("nothing on: recent ones on, in the order given")
        << tiles("----") << std::vector { Murmel::clock, Murmel::train, Murmel::rain }
        << Outcome::turnOn(tiles("x--x"), { Murmel::clock, Murmel::rain });
    QTest::newRow("nothing on, recent sounds have no tiles")
        << tiles("---") << std::vector { Murmel::train } << Outcome::openPanel();
    QTest::newRow("nothing on, nothing recent")
        << tiles("--") << std::vector<Murmel> {} << Outcome::openPanel();
    QTest::newRow("no tiles") << tiles("") << std::vector { Murmel::rain } << Outcome::openPanel();
}

void tst_MurmelTilesSwitch::decide()
{
    QFETCH(std::vector<MurmelCnfg>, list);
    QFETCH(std::vector<Murmel>, recent);
    QFETCH(Outcome, expected);
    QVERIFY(MurmelTilesSwitch::decide(list, recent) == expected);
}

QTEST_GUILESS_MAIN(tst_MurmelTilesSwitch)
#include "tst_MurmelTilesSwitch.moc"
