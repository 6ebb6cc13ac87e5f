#pragma once

#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Painting/ButtonStyle.h"

#include <QAbstractButton>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace MoreUI {

// A push button whose look is a ButtonStyle painted from the button's state
// (hover, pressed, enabled, checked, colour scheme). The label is the
// button's text and icon, or what a label painter draws; styles place,
// scale and fade it but never recolour it.
class StyledButton : public QAbstractButton
{
    Q_OBJECT
public:
    using LabelPainter = std::function<void(QPainter &, const QRectF &)>;

    explicit StyledButton(std::shared_ptr<ButtonStyle> style, QWidget *parent = nullptr);
    StyledButton(const QString &text, std::shared_ptr<ButtonStyle> style, QWidget *parent = nullptr);

    void setButtonStyle(std::shared_ptr<ButtonStyle> style);
    const ButtonStyle &buttonStyle() const { return *m_style; }
    ButtonState state() const { return m_state; }

    // Replaces the text-and-icon label; `naturalSize` is its size hint.
    void setLabelPainter(LabelPainter painter, QSize naturalSize);
    void setLabelMargins(const QMargins &margins);
    // Draws the label into `rect` in the palette's button-text colour.
    void paintLabel(QPainter &painter, const QRectF &rect) const;
    QSize labelSizeHint() const;

    // The button's animated value under `key`, made with `initial` on first use.
    AnimatedValue &animated(const char *key, double initial = 0);
    double animatedValue(const char *key, double fallback = 0) const;
    // A value a style keeps for this button; invalid until it is set.
    void setStyleValue(const char *key, const QVariant &value);
    QVariant styleValue(const char *key) const;
    void setAnimationClock(const AnimationClock &clock);
    const AnimationClock &animationClock() const { return *m_clock; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshState();

    std::shared_ptr<ButtonStyle> m_style;
    ButtonState m_state;
    bool m_hovered = false;
    LabelPainter m_labelPainter;
    QSize m_labelSize;
    QMargins m_labelMargins;
    const AnimationClock *m_clock = &AnimationClock::system();
    std::map<QByteArray, AnimatedValue *> m_animated;
    std::map<QByteArray, QVariant> m_styleValues;
};

} // namespace MoreUI
