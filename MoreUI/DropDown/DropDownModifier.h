#pragma once

#include "MoreUI/DropDown/DDConfig.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include "Vodoziriru/Flow/Published.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace MoreUI {

// The mechanics of a drop-down around any closed face and any list. Closed,
// it is a width x height control in its parent's layout. Open, the list
// slides out above or below the header from behind it, drawn over the
// neighbouring widgets without moving them, and a dimming layer over the
// rest of the window catches a click outside, which closes it. The open
// state is a value its owner keeps and may set; a header click flips it and
// lifts this drop-down above the others of its window, which count their
// clicks in the window's "drop_down_zindex" (1000 when nothing is stored).
class DropDownModifier final : public QWidget
{
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget *()>;

    // Takes ownership of `face`; the value must outlive the control.
    DropDownModifier(DDConfig config, Vodoziriru::Published<bool> &expanded, ViewBuilder dimView,
        ViewBuilder contentView, QWidget *face, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system());
    ~DropDownModifier() override;

    static constexpr double headerPadding = 15;
    static constexpr const char *zIndexProperty = "drop_down_zindex";
    // The window's counter of header clicks.
    static double windowIndex(const QWidget *window);

    const DDConfig &config() const { return m_config; }
    double zIndex() const { return m_zIndex; }
    // 0 closed, 1 open; in between while sliding.
    double openness() const { return m_openness.value(); }
    // While open (or closing): the list, the dimming layer and the frame
    // that holds the header and the list over the window.
    QWidget *openList() const { return m_list; }
    QWidget *dimLayer() const { return m_dim; }
    QWidget *openFrame() const { return m_frame; }
    // The animation of the next change of the open state, whoever makes it.
    void setNextAnimation(const Animation &animation) { m_nextAnimation = animation; }

    QSize sizeHint() const override;

signals:
    void opennessChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void headerClicked();
    void dimClicked();
    void follow(bool expanded);
    void build();
    void layoutOpen();
    void tearDown();
    QRect headerRectIn(const QWidget *frame) const;

    DDConfig m_config;
    Vodoziriru::Published<bool> &m_expanded;
    ViewBuilder m_dimView;
    ViewBuilder m_contentView;
    QWidget *m_face;
    double m_zIndex = 1000;
    AnimatedValue m_openness;
    Animation m_nextAnimation;
    QPointer<QWidget> m_dim;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_list;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
