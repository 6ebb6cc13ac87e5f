/*
 * Checks that the video plugin loads once and that its player reports a file it cannot play
 * through the error callback.
 */
#include "Tavelune/WhatsNew/WhatsNewVideoPlugin.h"

#include <QTemporaryFile>
#include <QTest>
#include <QWidget>

using namespace Tavelune;

class tst_WhatsNewVideoPlugin : public QObject
{
    Q_OBJECT
private slots:
    void loadsAndReportsAnUnplayableFile();
};

void tst_WhatsNewVideoPlugin::loadsAndReportsAnUnplayableFile()
{
    WhatsNewVideoPlugin *plugin = whatsNewVideoPlugin();
    QVERIFY(plugin);
    QCOMPARE(whatsNewVideoPlugin(), plugin);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("not a film at all");
    // The player opens the file by name, so the text must have left the write buffer first.
    file.flush();
    bool failed = false;
    std::unique_ptr<QWidget> player(plugin->makePlayer(
        file.fileName(), [](QSize) {}, [&failed] { failed = true; }, nullptr));
    QVERIFY(player);
    player->resize(320, 180);
    player->show();
    // The error arrives through the event loop, which this wait keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(failed, 20'000);
}

QTEST_MAIN(tst_WhatsNewVideoPlugin)
#include "tst_WhatsNewVideoPlugin.moc"
