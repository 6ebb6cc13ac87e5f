#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace Tavelune {

// The frame of an onboarding page: a one-line title with an optional part in
// the highlight colour (shrunk down to 75 % rather than wrapped), a subtitle of
// at most two lines, and the page's content below them.
class PreludeScreenChrome : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString title; // already translated, as the rest
        std::optional<QString> titleColored;
        QString subtitle;
        double subtitleSize = 17;
        int topPadding = 44;
        int contentSpacing = 0;
    };

    explicit PreludeScreenChrome(const Texts &texts, QWidget *parent = nullptr);

    // The title as rich text: the first literal occurrence of `colored` in the
    // highlight colour, the rest in the primary text colour.
    static QString titleHtml(const QString &title, const std::optional<QString> &colored,
        const QColor &primary, const QColor &highlight);
    // The subtitle as one paragraph: its lines trimmed, empty ones dropped, joined by single spaces.
    static QString oneParagraph(const QString &text);

    // Gives a wrapping label a fixed width and the height its lines need there.
    static void setWrappedWidth(QLabel &label, int width);

    QLabel &titleLabel() const { return *m_title; }
    QLabel &subtitleLabel() const { return *m_subtitle; }

protected:
    // The page's content goes here, under the header.
    void setContent(QWidget *content);
    void resizeEvent(QResizeEvent *event) override;

private:
    void recolour();
    void fitTitle();

    Texts m_texts;
    QLabel *m_title;
    QLabel *m_subtitle;
};

} // namespace Tavelune
