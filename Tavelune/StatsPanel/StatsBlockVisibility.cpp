/*
 * Keeps the set of hidden statistics blocks in step with the user defaults. The constructor loads
 * the set, and setShown() edits a copy, publishes it through hidden if it differs, and then stores
 * what hidden holds. That order matters, because save() reads the set back from hidden.
 */
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"

#include "Platform/UserDefaults.h"

namespace Tavelune {

StatsBlockVisibility::StatsBlockVisibility(Platform::UserDefaults &defaults)
    : m_defaults(defaults)
{
    hidden.set(load(defaults));
}

StatsBlockVisibility &StatsBlockVisibility::shared()
{
    static StatsBlockVisibility *instance = new StatsBlockVisibility(Platform::UserDefaults::standard());
    return *instance;
}

QSet<StatsHideableBlock> StatsBlockVisibility::load(const Platform::UserDefaults &from)
{
    const auto stored = from.array(QString::fromLatin1(defaultsKey));
    // A missing entry and an empty list differ: only the first gives the default, so a choice to
    // show every block is remembered.
    if (!stored)
        return { StatsHideableBlock::dayRhythm };
    QSet<StatsHideableBlock> blocks;
    for (const QVariant &entry : *stored) {
        // Entries of another type and unknown names are dropped, and the next save() writes the
        // list without them.
        if (entry.typeId() != QMetaType::QString)
            continue;
        if (const auto block = statsHideableBlockFromRaw(entry.toString()))
            blocks.insert(*block);
    }
    return blocks;
}

void StatsBlockVisibility::setShown(StatsHideableBlock block, bool shown)
{
    QSet<StatsHideableBlock> blocks = hidden();
    if (shown)
        blocks.remove(block);
    else
        blocks.insert(block);
    if (blocks != hidden())
        hidden.set(std::move(blocks));
    save();
}

void StatsBlockVisibility::save()
{
    QStringList names;
    for (StatsHideableBlock block : hidden())
        names << toString(block);
    names.sort();
    m_defaults.set(QString::fromLatin1(defaultsKey), QVariantList(names.cbegin(), names.cend()));
}

} // namespace Tavelune
