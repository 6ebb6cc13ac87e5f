/*
 * Puts both forms into real windows, once per combination of palette and language, and saves a
 * picture of each. The add form takes a link and adds the stream; the edit form then opens on the
 * older entry and is given the new one's link to bring out the duplicate error. A local HTTP stub
 * supplies titles and one plain-coloured thumbnail, so a pixel can be checked as well as the
 * widgets' state. The fake clock drives the link check, while exposure and animations take real
 * time.
 */
#include "LoFiPlayerKit/AddStreamForm.h"
#include "LoFiPlayerKit/EditStreamForm.h"
#include "LoFiPlayerKit/ThumbImages.h"
#include "LoFiTestEnvironment.h"
#include "MoreUI/Localization/Locale.h"
#include "TestSupport/HttpStub.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;
using TestSupport::HttpStub;

namespace {

// Used both to fill the served thumbnail and to check the grabbed window, so the two can't drift
// apart.
const QColor thumbColor(40, 120, 200);

QByteArray thumbnail()
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(thumbColor);
    QByteArray jpeg = *jpegData(image, 85);
    // Pads the file, since a plain image compresses so well that the download could be refused as
    // too small. The zeros follow the end of the JPEG data and don't change the picture.
    jpeg.append(QByteArray(2048, '\0'));
    return jpeg;
}

// The dark variant overrides just the roles listed here; the rest keep the style's standard
// colours. The placeholder is white at 140 of 255, a little over half opaque.
QPalette pagePalette(bool dark)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (dark) {
        palette.setColor(QPalette::Window, QColor(28, 28, 30));
        palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
        palette.setColor(QPalette::Text, QColor(255, 255, 255));
        palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 140));
        palette.setColor(QPalette::Button, QColor(58, 58, 60));
        palette.setColor(QPalette::ButtonText, QColor(255, 255, 255));
    }
    return palette;
}

// Allows each channel to be off by up to 11, because JPEG compression and scaling shift colours
// slightly. For the thumbnail's red of 40, values from 29 to 51 pass.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
        && std::abs(a.blue() - b.blue()) < 12;
}

} // namespace

// The forms in real windows under X, saved as pictures next to the test binary.
class tst_StreamFormsLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void forms_data();
    void forms();

private:
    void save(QWidget &window, const QString &name);

    std::unique_ptr<HttpStub> m_stub;
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    QDir m_shots;
};

void tst_StreamFormsLook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_stub = std::make_unique<HttpStub>();
    m_stub->route("/oembed", { 200, R"({"title":"Rainy Night Jazz","author_name":"Cafe Music BGM"})" });
    m_stub->setFallback({ 200, thumbnail() });
    LoFiTest::useEndpoints(m_stub->baseUrl());
    LoFiTest::useProgramStringTables();
    // Falls back to the temporary directory when the variable is unset, so the binary also runs
    // outside the build's test runner.
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
    QVERIFY(m_shots.mkpath("."));
}

void tst_StreamFormsLook::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
}

// Grabs the window's current state, so callers let animations settle first.
void tst_StreamFormsLook::save(QWidget &window, const QString &name)
{
    const QImage picture = window.grab().toImage();
    QVERIFY(picture.save(m_shots.filePath(name + ".png")));
}

void tst_StreamFormsLook::forms_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("language");
    QTest::newRow("light") << false << "en";
    QTest::newRow("dark") << true << "en";
    QTest::newRow("dark, Russian") << true << "ru";
}

void tst_StreamFormsLook::forms()
{
    QFETCH(bool, dark);
    QFETCH(QString, language);
    const QString scheme = (dark ? "dark-" : "light-") + language;
    // Set before the forms are built, so their texts are made in the row's language. The last line
    // of the test removes the override again.
    MoreUI::setForceCurrentLocale(language);
    std::vector<Stream> streams { Stream {
        QUuid::createUuid(), "Lofi Hip-Hop", "7NOSDKb0HlU", true, 0, QDateTime::currentDateTimeUtc() } };

    QWidget addWindow;
    addWindow.setPalette(pagePalette(dark));
    addWindow.setAutoFillBackground(true);
    // The window owns the form and is declared after the list, so it is destroyed first and the
    // callbacks don't outlive the list they refer to.
    auto *add = new AddStreamForm(
        { [&] { return streams; }, [&](const auto &s) { streams = s; } }, m_clock, &addWindow);
    auto *addLayout = new QVBoxLayout(&addWindow);
    addLayout->setContentsMargins(0, 8, 0, 8);
    addLayout->addWidget(add);
    addLayout->addStretch(1);
    addWindow.resize(360, 300);
    addWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&addWindow));
    add->setPresented(true);
    QTest::keyClicks(add->frame()->urlRow()->field()->edit(), "https://youtu.be/ydPWIQ-B1yM");
    m_clock->advance(400ms);
    StreamPreviewCard *preview = add->frame()->preview();
    QTRY_COMPARE(preview->title(), QStringLiteral("Rainy Night Jazz"));
    QTRY_VERIFY(preview->thumbnail()->hasImage());
    // The fake clock doesn't drive these, so real time has to pass.
    QTest::qWait(200); // the border and shake animations settle
    // The thumbnail's centre is translated into window coordinates, as the picture is of the whole
    // window.
    const QPoint thumbCenter = preview->thumbnail()->mapTo(&addWindow, preview->thumbnail()->rect().center());
    const QImage addPicture = addWindow.grab().toImage();
    QVERIFY(near(addPicture.pixelColor(thumbCenter), thumbColor));
    save(addWindow, "add-form-" + scheme);

    QWidget editWindow;
    editWindow.setPalette(pagePalette(dark));
    editWindow.setAutoFillBackground(true);
    QVERIFY(add->frame()->confirmButton()->isEnabled());
    QTest::mouseClick(add->frame()->confirmButton(), Qt::LeftButton);
    QCOMPARE(streams.size(), size_t(2));
    // The add put the new stream in front, so index 1 is the original entry. Its cached name "Lofi
    // Girl" is later replaced by the fetched one.
    auto *edit = new EditStreamForm(streams[1], streams, QStringLiteral("Lofi Girl"), m_clock, &editWindow);
    auto *editLayout = new QVBoxLayout(&editWindow);
    editLayout->setContentsMargins(0, 8, 0, 8);
    editLayout->addWidget(edit);
    editLayout->addStretch(1);
    editWindow.resize(360, 300);
    editWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editWindow));
    QTRY_VERIFY(edit->frame()->preview()->thumbnail()->hasImage());
    QTRY_COMPARE(edit->frame()->preview()->authorLabel()->text(), QStringLiteral("Cafe Music BGM"));
    // The link changed to the video of another entry: refused.
    edit->frame()->urlRow()->field()->edit()->setText("https://www.youtube.com/watch?v=ydPWIQ-B1yM");
    m_clock->advance(400ms);
    QCOMPARE(edit->check().errorText(), std::optional(StreamURLCheck::alreadyInPlaylist));
    // The refused link shakes the field, and the picture should show it at rest with its error
    // below.
    QTest::qWait(200);
    save(editWindow, "edit-form-" + scheme);
    QVERIFY(edit->frame()->urlRow()->errorLabel()->isVisible());
    // Checks that the forced language reached the form, not just the file name.
    QCOMPARE(edit->frame()->confirmButton()->text(), language == "ru" ? QStringLiteral("Сохранить") : "Save");
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_MAIN(tst_StreamFormsLook)
#include "tst_StreamFormsLook.moc"
