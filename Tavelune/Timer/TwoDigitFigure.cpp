/*
 * Pads a number to two digits, from a table built on the first call for 0 to 99 and by formatting
 * otherwise: 7 gives "07", 123 gives "123", -5 gives "-5".
 */
#include "Tavelune/Timer/TwoDigitFigure.h"

#include <array>

namespace Tavelune {

QString twoDigitFigure(int value)
{
    static const std::array<QString, 100> figures = [] {
        std::array<QString, 100> texts;
        for (int i = 0; i < 100; ++i)
            texts[size_t(i)] = QString::asprintf("%02d", i);
        return texts;
    }();
    if (value >= 0 && value < 100)
        return figures[size_t(value)];
    return QString::asprintf("%02d", value);
}

} // namespace Tavelune
