#pragma once

#include <QLineEdit>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace LoFiPlayerKit {

// A framed one-line text field, 30 px high, with a red border on error and a
// validity mark (tick, warning or blank) in a column at its trailing edge.
// Assistive technologies read it by its placeholder unless it is named otherwise.
class InlineStatusField final : public QWidget
{
    Q_OBJECT
public:
    InlineStatusField(const QString &placeholder, bool showsTrailingStatus, int leadingInset,
        int trailingInset, QWidget *parent = nullptr);

    QString text() const { return m_edit->text(); }
    void setText(const QString &text);
    void setValid(std::optional<bool> valid);
    void setError(bool error);
    // Takes the focus when shown while true, and whenever it becomes true.
    void setShouldFocus(bool shouldFocus);

    std::optional<bool> isValid() const { return m_valid; }
    bool isError() const { return m_error; }
    QLineEdit *edit() const { return m_edit; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit;
    bool m_showsTrailingStatus;
    int m_leadingInset;
    int m_trailingInset;
    std::optional<bool> m_valid;
    bool m_error = false;
    bool m_shouldFocus = false;
    QVariantAnimation m_border; // 0: normal border, 1: error border
};

} // namespace LoFiPlayerKit
