#pragma once

#include "Tavelune/Timer/MurmelCnfg.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsOpacityEffect;

namespace MoreUI {
class AnimatedValue;
class AnimationClock;
class CompactSlider;
class CompactSliderStyle;
class PopoverWindow;
class StyledButton;
} // namespace MoreUI

namespace Tavelune {

class ClickToSeekModifier;

// One sound tile: the sound's symbol and title over its volume slider. The
// title switches the tile on and off, the slider sets its volume, and the
// greyed slider of a tile that is off switches it back on. The binaural tile
// also shows, while hovered or while its popover is open, a button that opens
// the beat picker. It writes nothing but its model; refresh() takes the
// model's new settings. By keys, Space or Return on the title switches the
// tile and the arrows move its volume; assistive technology reads the title
// as a toggle named by the sound, checked while it plays, and the volume as a
// slider named after it.
class MurmelSlider final : public QWidget
{
    Q_OBJECT
public:
    struct Model
    {
        std::function<MurmelCnfg()> get;
        std::function<void(const MurmelCnfg &)> set;
    };

    static constexpr int tileWidth = 82;
    static constexpr int tileHeight = 88;
    static constexpr float volumeStep = 0.06f;

    explicit MurmelSlider(
        Model model, QWidget *parent = nullptr, const MoreUI::AnimationClock *clock = nullptr);
    ~MurmelSlider() override;

    void refresh();
    void setSliderStyle(std::shared_ptr<const MoreUI::CompactSliderStyle> style);

    MoreUI::StyledButton *titleButton() const { return m_title; }
    MoreUI::CompactSlider *volumeSlider() const { return m_slider; }
    // The clear layer over the slider of a tile that is off; null for a tile that is on.
    QWidget *switchOnOverlay() const;
    // The beat button and its popover; null for the other tiles, or while closed.
    MoreUI::StyledButton *beatButton() const { return m_beatButton; }
    MoreUI::PopoverWindow *beatPopover() const;
    Vodoziriru::Published<bool> &showBeatPopover() { return m_showBeatPopover; }
    int beatHz() const { return m_beatHz(); }
    double beatButtonOpacity() const;
    QColor cardColor() const;

    QSize sizeHint() const override { return { tileWidth, tileHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOn(bool on);
    void nameControls();
    void switchOn();
    void followPopover(bool presented);
    void updateBeatButton();

    Model m_model;
    MoreUI::StyledButton *m_beatButton; // the binaural tile's only
    MoreUI::StyledButton *m_title;
    MoreUI::CompactSlider *m_slider;
    QGraphicsOpacityEffect *m_sliderOpacity;
    QWidget *m_overlay;
    ClickToSeekModifier *m_seek;
    QGraphicsOpacityEffect *m_beatOpacity = nullptr;
    MoreUI::AnimatedValue *m_beatShown = nullptr;
    QPointer<MoreUI::PopoverWindow> m_popover;
    bool m_hovering = false; // the pointer is over the tile (the card is all of it)
    bool m_overlayPressed = false;
    QPoint m_overlayPressAt;
    Vodoziriru::Published<int> m_beatHz;
    Vodoziriru::Published<bool> m_showBeatPopover { nullptr, false };
    std::vector<std::shared_ptr<Vodoziriru::Flow::Cancellable>> m_tokens;
};

} // namespace Tavelune
