#pragma once

#include <QColor>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

namespace Tavelune {

// A short markdown text drawn as wrapping text at a set line height, in one
// font, with links in their own colour that open in the default handler when
// clicked (http, https and mailto only). Raw HTML stays text and pictures are
// left out. No selection, no editing.
class MarkdownLabel final : public QWidget
{
public:
    struct Look
    {
        qreal lineHeightMultiple = 1.35;
        qreal fontSize = 12;
        QFont::Weight weight = QFont::Normal;
        QColor textColor;
        QColor linkColor;
    };

    MarkdownLabel(const QString &markdown, Look look, QWidget *parent = nullptr);

    const QTextDocument &document() const { return m_document; }
    QString plainText() const { return m_document.toPlainText(); }
    // The link exactly under `point`; none beside the text of a line.
    std::optional<QUrl> linkAt(const QPointF &point) const;
    // Whether a link of this address may be opened.
    static bool isOpenableLink(const QUrl &url);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, heightForWidth(width()) }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();

    QString m_markdown;
    Look m_look;
    QTextDocument m_document;
};

} // namespace Tavelune
