#pragma once

#include <QString>

namespace Vodoziriru {
class Bundle;
}

namespace Tavelune {

// Where the update feed is.
class UpdateFeedDelegate final
{
public:
    UpdateFeedDelegate() = delete;

    // "SUFeedURL" of the information dictionary when it is a text, used as it
    // stands (an empty text too); otherwise the built-in address.
    static QString feedURLString(const Vodoziriru::Bundle &bundle);
    // https://<the build's update server>/updates/tavelune-appcast.xml, or empty
    // when the build names no update server.
    static QString defaultFeedURLString();
};

} // namespace Tavelune
