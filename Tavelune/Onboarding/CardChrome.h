#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QShortcut;

namespace MoreUI {
class DragWndView;
}

namespace Tavelune {

// The close dot of a card: a small disc in the palette's close colour whose
// centre lies 10 points right of and below the top-left corner of its
// 28-point hit area. It is a Tab stop; focused by keys, a ring circles the disc.
class CardCloseButton final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr double diameter = 12;
    static constexpr double centre = 10; // from the hit area's top-left corner, both ways

    explicit CardCloseButton(QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 28, 28 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The frame of a card: the content on a rounded panel (radius 18) in the
// palette's background with a faint hairline, a strip 44 points high along
// the top that drags the window, and the close dot centred 20 points from the
// top-left corner, above the strip. The colours follow the theme.
class CardChrome final : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString closeLabel; // already translated
        bool showsCloseHelp = false;
        bool escapeCloses = false;
    };

    static constexpr double cornerRadius = 18;
    static constexpr int dragStripHeight = 44;

    CardChrome(
        QWidget *content, const Options &options, std::function<void()> onClose, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    CardCloseButton &closeButton() const { return *m_close; }
    MoreUI::DragWndView &dragStrip() const { return *m_drag; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    MoreUI::DragWndView *m_drag;
    CardCloseButton *m_close = nullptr;
};

} // namespace Tavelune
