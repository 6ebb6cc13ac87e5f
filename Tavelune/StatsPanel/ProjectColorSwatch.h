#pragma once

#include "MoreUI/Controls/ChoiceButton.h"
#include "MoreUI/Painting/AnimatedValue.h"

namespace Tavelune {

// One colour of the project name popover: a 14-point dot in a 22-point round
// target, ringed while chosen (2 points, the palette's selection ring) or
// hovered (1 point, the secondary colour). Assistive tools read it as a radio
// button named by the colour, checked while chosen.
class ProjectColorSwatch final : public MoreUI::ChoiceButton
{
    Q_OBJECT
public:
    static constexpr double dotDiameter = 14;
    static constexpr double ringDiameter = 20;
    static constexpr double targetDiameter = 22;

    ProjectColorSwatch(const QString &hex, QWidget *parent = nullptr,
        const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    const QString &hex() const { return m_hex; }
    bool isHovered() const { return m_hovered; }
    void setSelected(bool selected);
    void setHovered(bool hovered);

    QSize sizeHint() const override { return { 25, int(targetDiameter) }; }

signals:
    // The pointer entered (true) or left (false) the swatch.
    void hoverChanged(bool hovering);

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    MoreUI::Animation ringAnimation() const;

    QString m_hex;
    bool m_hovered = false;
    MoreUI::AnimatedValue m_selection; // 0 plain, 1 chosen
    MoreUI::AnimatedValue m_hover; // 0 plain, 1 hovered
};

} // namespace Tavelune
