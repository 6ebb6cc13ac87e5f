#pragma once

#include "Vodoziriru/Colors/Color.h"

namespace Vodoziriru {

// Brand colours of social networks and web services. Every member is one
// constant colour object for the life of the process; equal values are still
// distinct members.
struct Color::Social
{
    Social() = delete;

    static const Color &facebook();
    static const Color &twitter();
    static const Color &googlePlus();
    static const Color &linkedIn();
    static const Color &vimeo();
    static const Color &youtube();
    static const Color &instagram();
    static const Color &pinterest();
    static const Color &flickr();
    static const Color &yahoo();
    static const Color &soundCloud();
    static const Color &tumblr();
    static const Color &foursquare();
    static const Color &swarm();
    static const Color &dribbble();
    static const Color &reddit();
    static const Color &devianArt();
    static const Color &pocket();
    static const Color &quora();
    static const Color &slideShare();
    static const Color &px500();
    static const Color &listly();
    static const Color &vine();
    static const Color &skype();
    static const Color &stumbleUpon();
    static const Color &snapchat();
    static const Color &whatsApp();
};

} // namespace Vodoziriru
