#pragma once

#include "LoFiPlayerKit/InlineStatusField.h"

#include <QLabel>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace LoFiPlayerKit {

// The labelled link field of the stream forms: the field with its validity
// mark, a paste button, and an error line under it. A new error message
// shakes the field once.
class StreamURLFieldRow final : public QWidget
{
    Q_OBJECT
public:
    StreamURLFieldRow(bool showsPasteAccessibilityLabel, int errorShakeTick = 0, QWidget *parent = nullptr);

    QString url() const { return m_field->text(); }
    void setUrl(const QString &url);
    void setErrorText(const std::optional<QString> &errorText);
    void setValid(std::optional<bool> valid) { m_field->setValid(valid); }
    void setShouldFocus(bool shouldFocus) { m_field->setShouldFocus(shouldFocus); }

    // Puts the clipboard's link (else its text), trimmed, into the field.
    void paste();

    InlineStatusField *field() const { return m_field; }
    QAbstractButton *pasteButton() const { return m_paste; }
    QLabel *errorLabel() const { return m_errorLabel; }
    int errorShakeTick() const { return m_errorShakeTick; }

Q_SIGNALS:
    void urlChanged(const QString &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeField();

    QWidget *m_shakeHost;
    InlineStatusField *m_field;
    QAbstractButton *m_paste;
    QWidget *m_errorRow;
    QLabel *m_errorLabel;
    std::optional<QString> m_errorText;
    int m_errorShakeTick;
    QVariantAnimation m_shake;
};

} // namespace LoFiPlayerKit
