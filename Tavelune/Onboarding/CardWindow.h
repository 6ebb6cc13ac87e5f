#pragma once

#include <QWidget>

namespace Tavelune {

// A window without a title bar whose whole surface is its content (a card
// drawn by CardChrome): frameless, transparent outside the card where a
// compositor runs and cut to the card's rounded outline where none does,
// shadowed by the window manager where it draws shadows. It takes the keyboard like any
// window. The opener sets its size, content and place.
class CardWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit CardWindow(QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Replaces the content; the window keeps its frame and place.
    void setContent(QWidget *content);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content = nullptr;
};

} // namespace Tavelune
