#pragma once

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;

namespace Tavelune {

class BeatChip;
class ThemeManager;

// The beat picker in the binaural tile's popover: the four presets as chips,
// one group of radio buttons whose checked one is the preset nearest to the
// tile's beat, and its hint below. Choosing a chip stores the frequency,
// retunes the running binaural voice and sets the tile's beat; the popover
// stays open.
class BinauralBeatPicker final : public QWidget
{
    Q_OBJECT
public:
    // `beatHz` is the tile's and must outlive the picker.
    BinauralBeatPicker(
        ThemeManager &themeManager, Vodoziriru::Published<int> &beatHz, QWidget *parent = nullptr);

    // Chooses a frequency, as a chip does.
    void choose(int hz);
    BeatChip *chip(int index) const { return m_chips[size_t(index)]; }
    QString hintText() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    ThemeManager &m_theme;
    Vodoziriru::Published<int> &m_beatHz;
    QLabel *m_title;
    QLabel *m_headphones;
    QLabel *m_hint;
    QButtonGroup *m_group;
    std::array<BeatChip *, 4> m_chips {};
    std::vector<std::shared_ptr<Vodoziriru::Flow::Cancellable>> m_tokens;
};

} // namespace Tavelune
