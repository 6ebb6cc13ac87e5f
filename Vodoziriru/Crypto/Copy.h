#pragma once

namespace Vodoziriru {

// Copies the chosen fields of `from` into `to`, in the order given; every
// other field of `to` keeps its value. Fields are chosen by member pointer:
// copy(settings, defaults, &Settings::volume, &Settings::theme).
template <class T, class... Fields> void copy(T &to, const T &from, Fields T::*...keyPaths)
{
    ((to.*keyPaths = from.*keyPaths), ...);
}

} // namespace Vodoziriru
