/*
 * Drives a ShortcutRecorder by mouse and keys against a GlobalShortcuts whose hot keys are fakes,
 * so no chord is grabbed from the desktop. A click on the button starts recording, and the next
 * acceptable key press ends it; the tests then compare the stored shortcut, the button's text and
 * the notice. Each test builds its own Recorder, which first puts the stored shortcut back to
 * Super+Shift+T.
 */
#include "Tavelune/Shell/ShortcutRecorder.h"

#include "MoreUI/Localization/Localized.h"
#include "Platform/UserDefaults.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Tavelune;

namespace {

// A hot key that grants every chord but the one another program holds.
class FakeHotKey final : public Platform::GlobalHotKey
{
public:
    explicit FakeHotKey(QKeyCombination held)
        : m_held(held)
    { }
    Status grab(QKeyCombination chord) override
    {
        // The held chord is compared first and reports taken; a chord without a key, as after
        // clearing, reports none; any other counts as registered.
        setStatus(chord == m_held ? Status::taken : chord.key() ? Status::registered : Status::none);
        return status();
    }
    void release() override { setStatus(Status::none); }

private:
    QKeyCombination m_held;
};

const QString name = QStringLiteral("Show/Hide Tavelune");

struct Recorder
{
    Recorder()
        : shortcuts([](const QString &) { return std::make_unique<FakeHotKey>(Qt::CTRL | Qt::ALT | Qt::Key_K); })
    {
        // Drops what an earlier test stored under this name before the known chord is set.
        Platform::UserDefaults::standard().removeObject(GlobalShortcuts::defaultsKey(name));
        shortcuts.setShortcut(name, QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
        shortcuts.onKeyDown(name, [] { });
        recorder = std::make_unique<ShortcutRecorder>(shortcuts, name);
        recorder->show();
    }

    // Click to start, then one key press to finish. A failed QVERIFY leaves only this helper, so
    // the key is not sent but the calling test goes on.
    void record(QKeyCombination chord)
    {
        QTest::mouseClick(&recorder->button(), Qt::LeftButton);
        QVERIFY(recorder->isRecording());
        QTest::keyClick(&recorder->button(), chord.key(), chord.keyboardModifiers());
    }

    // Declared before the recorder, which is built on it, and so destroyed after it.
    GlobalShortcuts shortcuts;
    std::unique_ptr<ShortcutRecorder> recorder;
};

} // namespace

class tst_ShortcutRecorder : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first Recorder, so that standard paths already lead to Qt's test
    // locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aChordWithAModifierIsRecorded();
    void aTakenChordIsShownAsTakenAndNotStored();
    void escapeGivesUpAndBackspaceClears();
};

void tst_ShortcutRecorder::aChordWithAModifierIsRecorded()
{
    Recorder r;
    QCOMPARE(r.recorder->button().text(), QStringLiteral("Super+Shift+T"));
    // Set up before the click, so that it also counts the start of recording.
    QSignalSpy recording(r.recorder.get(), &ShortcutRecorder::recordingChanged);
    QTest::mouseClick(&r.recorder->button(), Qt::LeftButton);
    QCOMPARE(r.recorder->button().text(), MoreUI::localized(QStringLiteral("shortcut_recorder_recording")));
    // A bare letter or Shift with a letter would steal typing: still recording.
    QTest::keyClick(&r.recorder->button(), Qt::Key_K);
    QTest::keyClick(&r.recorder->button(), Qt::Key_K, Qt::ShiftModifier);
    QVERIFY(r.recorder->isRecording());
    QTest::keyClick(&r.recorder->button(), Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    QVERIFY(!r.recorder->isRecording());
    // One change for the click and one for the accepted chord; the two refused keys in between add
    // none.
    QCOMPARE(recording.size(), 2);
    QCOMPARE(r.shortcuts.shortcut(name), QKeySequence(Qt::META | Qt::ALT | Qt::Key_K));
    QCOMPARE(r.recorder->button().text(), QStringLiteral("Super+Alt+K"));
    QCOMPARE(r.recorder->notice(), QString());
}

void tst_ShortcutRecorder::aTakenChordIsShownAsTakenAndNotStored()
{
    Recorder r;
    // This is the chord FakeHotKey reports as taken.
    r.record(Qt::CTRL | Qt::ALT | Qt::Key_K);
    // The refused chord leaves the fixture's Super+Shift+T in place, in the store and on the
    // button.
    QCOMPARE(r.shortcuts.shortcut(name), QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    QCOMPARE(r.recorder->button().text(), QStringLiteral("Super+Shift+T"));
    QCOMPARE(r.recorder->notice(),
        MoreUI::localized(QStringLiteral("shortcut_recorder_taken.%@"), QStringLiteral("Ctrl+Alt+K")));
    // The next good chord clears the warning.
    r.record(Qt::CTRL | Qt::ALT | Qt::Key_J);
    QCOMPARE(r.recorder->notice(), QString());
}

void tst_ShortcutRecorder::escapeGivesUpAndBackspaceClears()
{
    Recorder r;
    r.record(QKeyCombination(Qt::Key_Escape));
    QVERIFY(!r.recorder->isRecording());
    // Escape ends recording without touching the stored chord, so there is still something to
    // clear.
    QCOMPARE(r.shortcuts.shortcut(name), QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_T));
    QVERIFY(!r.recorder->clearButton().isHidden());
    r.record(QKeyCombination(Qt::Key_Backspace));
    QVERIFY(r.shortcuts.shortcut(name).isEmpty());
    // Clearing keeps an entry that holds an empty sequence, which is not the same as having no
    // entry.
    QVERIFY(r.shortcuts.hasEntry(name));
    QCOMPARE(r.recorder->button().text(), MoreUI::localized(QStringLiteral("shortcut_recorder_placeholder")));
    QVERIFY(r.recorder->clearButton().isHidden());
}

QTEST_MAIN(tst_ShortcutRecorder)
#include "tst_ShortcutRecorder.moc"
