#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace Tavelune {

// The named colour roles every view paints with. Compared field by field.
struct FocusPalette
{
    QString name;
    bool isMonochrome = false;
    QColor background;
    QColor surfaceRaised;
    QColor tile;
    QColor elevation;
    QColor textPrimary;
    QColor textSecondary;
    QColor graphicMuted;
    QColor onAccent;
    QColor focus;
    QColor breakTime;
    QColor overtime;
    QColor today;
    QColor accentHover;
    QColor audioActive;
    QColor startButtonFocus;
    QColor startButtonBreak;
    std::array<QColor, 4> pomodoroLaps;
    QColor brandHighlight;
    QColor selectionAccent;
    QColor success;
    QColor closeDot;
    QColor swatchSelectionRing;

    bool operator==(const FocusPalette &) const = default;

    // The one palette in use, built on first use.
    static const FocusPalette &dark();
};

} // namespace Tavelune
