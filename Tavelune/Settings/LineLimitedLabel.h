#pragma once

#include <QWidget>

namespace Tavelune {

// A plain text that wraps over at most `maxLines` lines, the last one ending
// in an ellipsis when the text goes on; 0 lines means no limit.
class LineLimitedLabel final : public QWidget
{
    Q_OBJECT
public:
    LineLimitedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    // The lines as drawn at `width`.
    QStringList lines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    int m_maxLines;
};

} // namespace Tavelune
