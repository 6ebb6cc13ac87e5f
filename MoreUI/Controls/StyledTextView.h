#pragma once

#include "MoreUI/Controls/StyledText.h"

#include <QTextDocument>
#include <QWidget>

namespace MoreUI {

// Shows a StyledText in the view's font and text colour, wrapped at the
// view's width.
class StyledTextView final : public QWidget
{
    Q_OBJECT
public:
    explicit StyledTextView(const StyledText &text, QWidget *parent = nullptr);

    void setText(const StyledText &text);
    const QTextDocument &document() const { return m_document; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    // The text's ideal width and its height when wrapped at `width` (none: -1).
    QSizeF measured(qreal width) const;

    StyledText m_text;
    QTextDocument m_document;
};

} // namespace MoreUI
