#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>

#include <functional>

namespace LoFiPlayerKit {

// The capsule button of the trouble plaques: a symbol and a title shown as
// given, brighter while the pointer is over it, dimmed to 0.7 and shrunk to
// 0.96 while pressed. Tab reaches it, Space presses it (and Return, where
// the window's keyboard controls are attached), and the title names it.
// Main thread.
class PlaqueButton final : public QAbstractButton
{
    Q_OBJECT
public:
    PlaqueButton(QString title, QString systemImage, std::function<void()> action, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &systemImage() const { return m_systemImage; }
    bool hovering() const { return m_hovering; }
    // The press look's targets: 0.7 and 0.96 while pressed, 1 otherwise.
    double pressOpacityTarget() const { return 1 - 0.3 * m_press.target(); }
    double pressScaleTarget() const { return 1 - 0.04 * m_press.target(); }
    qreal fillOpacity() const { return m_hovering ? 0.16 : 0.07; }
    qreal strokeOpacity() const { return m_hovering ? 0.35 : 0.18; }

    void setAnimationClock(const MoreUI::AnimationClock &clock) { m_press.setClock(clock); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_title;
    QString m_systemImage;
    bool m_hovering = false;
    MoreUI::AnimatedValue m_press; // 0 released ... 1 pressed
};

} // namespace LoFiPlayerKit
