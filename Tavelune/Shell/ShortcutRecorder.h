#pragma once

#include "Tavelune/Shell/GlobalShortcuts.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace Tavelune {

// Records the chord of one global shortcut: a click starts recording, the
// next chord with Ctrl, Alt or Super (or a function key) becomes the
// shortcut, Escape gives up and Backspace clears it. A chord that another
// program holds, or a desktop without global shortcuts, is said below the
// button; such a chord is never shown as the working one.
class ShortcutRecorder final : public QWidget
{
    Q_OBJECT
public:
    ShortcutRecorder(GlobalShortcuts &shortcuts, QString name, QWidget *parent = nullptr);

    bool isRecording() const { return m_recording; }
    void startRecording();
    void stopRecording();

    QPushButton &button() const { return *m_button; }
    QToolButton &clearButton() const { return *m_clear; }
    // The warning under the button; empty when all is well.
    QString notice() const;

Q_SIGNALS:
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void takeKey(const QKeyEvent &event);
    void showOutcome(GlobalShortcuts::Status status, const QKeySequence &asked);
    void refresh();

    GlobalShortcuts &m_shortcuts;
    QString m_name;
    QPushButton *m_button;
    QToolButton *m_clear;
    QLabel *m_notice;
    bool m_recording = false;
};

} // namespace Tavelune
