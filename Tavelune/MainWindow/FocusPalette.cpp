/*
 * Turns literal hex values into one immutable palette. The builder fills a fresh struct through a
 * helper that splits each value into three channels, and the accessor hands out a const reference
 * to the stored result, so a view may hold that reference until the process ends.
 */
#include "Tavelune/MainWindow/FocusPalette.h"

namespace Tavelune {

namespace {

// Components are the hex bytes over 255, as the UI kit's Color::fromHex has them: FF is 1.
QColor hex(quint32 rgb)
{
    // Shifting then masking isolates one byte: for 0x22212C a shift of 16 gives 0x22, which is 34,
    // so red is 34 / 255, about 0.133.
    const auto part = [rgb](int shift) { return double((rgb >> shift) & 0xFF) / 255.0; };
    return QColor::fromRgbF(float(part(16)), float(part(8)), float(part(0)), 1.0f);
}

FocusPalette makeDark()
{
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);
    FocusPalette p;
    p.name = QStringLiteral("dark");
    p.isMonochrome = false;
    p.background = hex(0x22212C);
    p.surfaceRaised = hex(0x2E2C3A);
    p.tile = hex(0x708CA9);
    p.elevation = white;
    p.textPrimary = hex(0xF8F8F2);
    p.textSecondary = hex(0xCFCFE0);
    p.graphicMuted = hex(0x576073);
    p.onAccent = hex(0x22212B);
    p.focus = hex(0xA7FC8F);
    p.breakTime = hex(0x80FFEA);
    p.overtime = hex(0xF4957D);
    p.today = hex(0xFFCA80);
    p.accentHover = hex(0xF7CC8B);
    p.audioActive = hex(0xFF9580);
    p.startButtonFocus = hex(0x515067);
    p.startButtonBreak = hex(0x639598);
    p.pomodoroLaps = { hex(0xEFEBFF), hex(0xFFCA80), hex(0xFF80BF), hex(0x9580FF) };
    p.brandHighlight = hex(0xFFE078);
    p.selectionAccent = hex(0xBD93F9);
    p.success = hex(0x30D158);
    p.closeDot = hex(0xFF5F57);
    p.swatchSelectionRing = white;
    return p;
}

} // namespace

const FocusPalette &FocusPalette::dark()
{
    // The static is initialised once even if two threads make the first call together.
    static const FocusPalette palette = makeDark();
    return palette;
}

} // namespace Tavelune
