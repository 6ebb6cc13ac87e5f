#pragma once

namespace MoreUI {

// How a filter line behaves: `autofocus` lets typing anywhere in its window
// start a filter; `expandable` is kept for callers and read by nothing;
// `maxWidth` bounds the text field while editing.
struct FilterLineConfig
{
    bool autofocus = false;
    bool expandable = false;
    double maxWidth = 200;
};

} // namespace MoreUI
