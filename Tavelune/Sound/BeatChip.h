#pragma once

#include "Tavelune/Sound/BinauralPreset.h"

#include "MoreUI/Painting/StyledButton.h"

namespace Tavelune {

// One preset of the beat picker: its frequency with the unit over the
// preset's name, on the highlight colour while it is the chosen one. Read as
// a radio button named "20 Hz, Focus", checked while chosen; in its group the
// arrows choose the next or previous preset. The picker keeps the choice:
// a click only reports `clicked`. Draws its own focus ring.
class BeatChip final : public MoreUI::StyledButton
{
    Q_OBJECT
public:
    static constexpr QSize size { 96, 55 };

    explicit BeatChip(const BinauralPreset &preset, QWidget *parent = nullptr);

    const BinauralPreset &preset() const { return m_preset; }
    // The name a screen reader reads, in the current language.
    void refreshName();

protected:
    void nextCheckState() override { }
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFace(QPainter &painter, const QRectF &rect) const;

    BinauralPreset m_preset;
};

} // namespace Tavelune
