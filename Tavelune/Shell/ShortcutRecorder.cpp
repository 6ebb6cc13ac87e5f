/*
 * Turns a key press on a button into a global shortcut. A click toggles recording; while it lasts,
 * the event filter passes the button's key presses to takeKey, which ignores the key, gives up,
 * clears the shortcut or asks GlobalShortcuts to set it. The status that comes back goes through
 * showOutcome, which sets the notice and calls refresh to redraw the button from the stored
 * shortcut. Recording ends before a shortcut is set, so listeners hear recordingChanged(false)
 * first.
 */
#include "Tavelune/Shell/ShortcutRecorder.h"

#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

// Modifiers held on the way to a chord arrive as key presses of their own. Without this test,
// pressing Ctrl for Ctrl+Alt+T would already count as the chord's key.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr || key == Qt::Key_CapsLock
        || key == Qt::Key_NumLock;
}

} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts &shortcuts, QString name, QWidget *parent)
    : QWidget(parent)
    , m_shortcuts(shortcuts)
    , m_name(std::move(name))
    , m_button(new QPushButton(this))
    , m_clear(new QToolButton(this))
    , m_notice(new QLabel(this))
{
    m_button->setMinimumWidth(160);
    m_button->installEventFilter(this);
    m_clear->setText(QStringLiteral("×"));
    m_clear->setAutoRaise(true);
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    QPalette faint = m_notice->palette();
    faint.setColor(QPalette::WindowText, faint.color(QPalette::PlaceholderText));
    m_notice->setPalette(faint);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_button);
    row->addWidget(m_clear);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(m_notice);

    // Only the mouse can end recording by this path: the event filter consumes the button's key
    // presses, so Space is recorded or ignored instead of clicking.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_recording)
            stopRecording();
        else
            startRecording();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        stopRecording();
        showOutcome(m_shortcuts.setShortcut(m_name, QKeySequence()), QKeySequence());
    });
    // The signal carries the name of the shortcut concerned, so a recorder skips the changes of
    // others.
    connect(&m_shortcuts, &GlobalShortcuts::statusChanged, this, [this](const QString &changed) {
        if (changed == m_name)
            showOutcome(m_shortcuts.status(m_name), m_shortcuts.shortcut(m_name));
    });
    showOutcome(m_shortcuts.status(m_name), m_shortcuts.shortcut(m_name));
}

// Tests isHidden, not isVisible: a warning set before the window is on screen is still reported.
QString ShortcutRecorder::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void ShortcutRecorder::startRecording()
{
    // Sets the flag and reads its old value in one step, so a repeated call neither redraws nor
    // emits again; stopRecording does the same.
    if (std::exchange(m_recording, true))
        return;
    // The filter sees keys only while the button has the focus, and losing the focus ends the
    // recording.
    m_button->setFocus(Qt::OtherFocusReason);
    refresh();
    Q_EMIT recordingChanged(true);
}

void ShortcutRecorder::stopRecording()
{
    if (!std::exchange(m_recording, false))
        return;
    refresh();
    Q_EMIT recordingChanged(false);
}

void ShortcutRecorder::takeKey(const QKeyEvent &event)
{
    const int key = event.key();
    // Drops flags such as the keypad's, so that Ctrl+5 on the keypad and Ctrl+5 on the main row
    // ask for the same chord.
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isModifierKey(key) || key == Qt::Key_unknown)
        return;
    // Only the bare key gives up. Ctrl+Escape passes on and can be recorded, as Ctrl+Backspace can
    // below.
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        stopRecording();
        showOutcome(m_shortcuts.setShortcut(m_name, QKeySequence()), QKeySequence());
        return;
    }
    // A chord of Shift and a typing key would take that character from every program.
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    // F5 and Shift+F5 pass, and so does Ctrl+A. A alone or Shift+A returns here with recording
    // still on, so the user can simply try again.
    if (!functionKey && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
    const QKeySequence asked(QKeyCombination(modifiers, Qt::Key(key)));
    // Must precede showOutcome, whose refresh would otherwise still show the recording prompt in
    // place of the stored chord.
    stopRecording();
    showOutcome(m_shortcuts.setShortcut(m_name, asked), asked);
}

// The chord asked for is used only in the text for a taken one. A status other than taken or
// unsupported empties and hides the notice, which removes an earlier warning.
void ShortcutRecorder::showOutcome(GlobalShortcuts::Status status, const QKeySequence &asked)
{
    QString warning;
    if (status == GlobalShortcuts::Status::taken)
        warning = MoreUI::localized(QStringLiteral("shortcut_recorder_taken.%@"), GlobalShortcuts::displayText(asked));
    else if (status == GlobalShortcuts::Status::unsupported)
        warning = MoreUI::localized(QStringLiteral("shortcut_recorder_unavailable"));
    m_notice->setText(warning);
    m_notice->setVisible(!warning.isEmpty());
    refresh();
}

void ShortcutRecorder::refresh()
{
    // Read anew at each call; the recorder keeps no copy of the chord.
    const QKeySequence stored = m_shortcuts.shortcut(m_name);
    if (m_recording)
        m_button->setText(MoreUI::localized(QStringLiteral("shortcut_recorder_recording")));
    else if (stored.isEmpty())
        m_button->setText(MoreUI::localized(QStringLiteral("shortcut_recorder_placeholder")));
    else
        m_button->setText(GlobalShortcuts::displayText(stored));
    m_clear->setVisible(!stored.isEmpty() && !m_recording);
    MoreUI::setNameWithToolTip(*m_clear, MoreUI::localized(QStringLiteral("shortcut_recorder_clear")));
}

bool ShortcutRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button || !m_recording)
        return false;
    switch (event->type()) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which the next case
    // then records.
    case QEvent::ShortcutOverride:
        // While recording, every key is the recorder's, not a window shortcut's.
        event->accept();
        return true;
    case QEvent::KeyPress:
        takeKey(static_cast<const QKeyEvent &>(*event));
        return true;
    // Returns false so that the button still handles its own loss of focus.
    case QEvent::FocusOut:
        stopRecording();
        return false;
    default:
        return false;
    }
}

void ShortcutRecorder::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

} // namespace Tavelune
