#pragma once

#include <QColor>
#include <QWidget>

namespace MoreUI {

// A help text or view on a rounded slab of `fill`, edged by a thin halo of
// the inverted colour so that it stands out on any window.
class HelpBubble final : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `content`.
    HelpBubble(QWidget *content, QColor fill, QWidget *parent = nullptr);

    void setFill(QColor fill);
    QWidget *content() const { return m_content; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    QColor m_fill;
};

} // namespace MoreUI
