/*
 * Compares held modifiers with wanted ones; the single-value check and checkOneOf() both end in
 * the list form of checkEquals().
 */
#include "Vodoziriru/System/KeyboardModifiers+Check.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace Vodoziriru {

namespace {
constexpr std::array<Qt::KeyboardModifier, 4> kCommandModifiers
    = { Qt::ShiftModifier, Qt::ControlModifier, Qt::MetaModifier, Qt::AltModifier };
} // namespace

bool checkEquals(Qt::KeyboardModifiers held, const QList<Qt::KeyboardModifiers> &equals)
{
    for (const Qt::KeyboardModifiers value : equals) {
        // An entry without any flag passes here, so a list of just that entry asks for none of the
        // four to be held.
        if ((held & value) != value)
            return false;
    }
    for (const Qt::KeyboardModifier modifier : kCommandModifiers) {
        // Compares whole entries, not single bits. With Shift and Ctrl held and only Shift listed,
        // Ctrl is found unlisted and the check fails.
        const bool listed = std::any_of(equals.begin(), equals.end(),
            [&](Qt::KeyboardModifiers value) { return value.toInt() == int(modifier); });
        if (!listed && held.testFlag(modifier))
            return false;
    }
    return true;
}

bool checkEquals(Qt::KeyboardModifiers held, Qt::KeyboardModifiers equals)
{
    return checkEquals(held, QList<Qt::KeyboardModifiers> { equals });
}

bool checkOneOf(Qt::KeyboardModifiers held, const QList<Qt::KeyboardModifiers> &oneOf)
{
    return std::any_of(
        oneOf.begin(), oneOf.end(), [&](Qt::KeyboardModifiers value) { return checkEquals(held, value); });
}

Qt::KeyboardModifiers heldModifiers()
{
    return QGuiApplication::queryKeyboardModifiers();
}

} // namespace Vodoziriru
