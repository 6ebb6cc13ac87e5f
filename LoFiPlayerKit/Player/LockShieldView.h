#pragma once

#include <QWidget>

#include <functional>

class QMenu;

namespace LoFiPlayerKit {

// An invisible cover over the whole of its parent (the player's host view)
// while the YouTube controls are locked: every click over the video lands
// here and none reaches the page. A left click is reported as tapped(), a
// secondary click shows the menu the provider gives, if any.
class LockShieldView final : public QWidget
{
    Q_OBJECT
public:
    // The menu to show, owned by the provider; none shows nothing.
    using MenuProvider = std::function<QMenu *()>;

    explicit LockShieldView(QWidget *parent);

    void setMenuProvider(MenuProvider provider) { m_menuProvider = std::move(provider); }
    QMenu *menuForClick() const { return m_menuProvider ? m_menuProvider() : nullptr; }

signals:
    void tapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override; // follows the parent's size
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    MenuProvider m_menuProvider;
    bool m_leftPressed = false;
};

} // namespace LoFiPlayerKit
