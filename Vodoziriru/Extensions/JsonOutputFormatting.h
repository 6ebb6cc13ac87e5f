#pragma once

namespace Vodoziriru {

// Layout options of written JSON text. The default is compact text with "/"
// escaped as "\/". Keys always come out in ascending order, sortedKeys or not,
// because objects are held sorted.
struct JsonOutputFormatting
{
    bool prettyPrinted = false; // one member per line, two spaces per level, "key" : value
    bool sortedKeys = false;
    bool withoutEscapingSlashes = false;
};

} // namespace Vodoziriru
