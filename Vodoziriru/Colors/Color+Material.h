/*
 * Offers a fixed set of colours by name, each read through a static function that takes no
 * argument and returns a const Color reference. Color.h only forward-declares this nested struct,
 * so code that uses a palette colour has to include this header too. Numbered shades and accents
 * are reached directly, while a bare hue name leads to one chosen shade of its series. What comes
 * back is an ordinary Color, so it can go straight into blend(), lighten(), toQColor() and the
 * other Color operations, which build new values and leave the palette object unchanged.
 */
#pragma once

#include "Vodoziriru/Colors/Color.h"

namespace Vodoziriru {

// The Material Design colour palette of 2014: shades 50-900 of nineteen hues,
// accent shades A100-A700 for the first sixteen, an alias per hue and black
// and white.
struct Color::Material
{
    // The struct is only a scope for names and holds no data. Deleting the constructor turns an
    // attempt to create a Material into a compile error, and since C++20 that includes the
    // empty-brace form.
    Material() = delete;

    // red
    static const Color &red50();
    // The main series starts at 50 and then runs from 100 to 900 in steps of 100, so there is no
    // 150 or 950. In a zero-based table of one hue, index 0 is shade 50 and index i from 1 to 9 is
    // shade i * 100; index 5 is shade 500.
    static const Color &red100();
    static const Color &red200();
    static const Color &red300();
    static const Color &red400();
    // This is the object that red() hands out as well, so a new value given to the 500 shade also
    // changes what users of the short name see. The other hues have the same link.
    static const Color &red500();
    static const Color &red600();
    static const Color &red700();
    static const Color &red800();
    static const Color &red900();
    // Accents have only the four steps 100, 200, 400 and 700. A loop over the main shade numbers
    // can't be reused for them, since names such as A50, A300 or A500 don't exist.
    static const Color &redA100();
    static const Color &redA200();
    static const Color &redA400();
    // The letter A is part of the identity of the shade: redA700() and red700() are separate
    // functions, so a table keyed by number alone would mix up the two series.
    static const Color &redA700();

    // pink
    static const Color &pink50();
    static const Color &pink100();
    static const Color &pink200();
    static const Color &pink300();
    static const Color &pink400();
    // Binding the result to a const reference makes no copy. Code that wants to change the colour
    // must store it in a Color of its own, because the returned reference is const.
    static const Color &pink500();
    static const Color &pink600();
    static const Color &pink700();
    static const Color &pink800();
    static const Color &pink900();
    static const Color &pinkA100();
    static const Color &pinkA200();
    static const Color &pinkA400();
    static const Color &pinkA700();

    // purple
    static const Color &purple50();
    static const Color &purple100();
    static const Color &purple200();
    static const Color &purple300();
    static const Color &purple400();
    static const Color &purple500();
    static const Color &purple600();
    static const Color &purple700();
    static const Color &purple800();
    static const Color &purple900();
    static const Color &purpleA100();
    static const Color &purpleA200();
    static const Color &purpleA400();
    static const Color &purpleA700();

    // deepPurple
    static const Color &deepPurple50();
    static const Color &deepPurple100();
    static const Color &deepPurple200();
    static const Color &deepPurple300();
    static const Color &deepPurple400();
    // Hues whose names begin with deep or light are complete hues with their own series, accents
    // and short name. They are not variants worked out from the plain hue when called, so
    // deepPurple() leads here and not to a shade of purple.
    static const Color &deepPurple500();
    static const Color &deepPurple600();
    static const Color &deepPurple700();
    static const Color &deepPurple800();
    static const Color &deepPurple900();
    static const Color &deepPurpleA100();
    static const Color &deepPurpleA200();
    static const Color &deepPurpleA400();
    static const Color &deepPurpleA700();

    // indigo
    static const Color &indigo50();
    static const Color &indigo100();
    static const Color &indigo200();
    static const Color &indigo300();
    static const Color &indigo400();
    static const Color &indigo500();
    static const Color &indigo600();
    static const Color &indigo700();
    static const Color &indigo800();
    static const Color &indigo900();
    static const Color &indigoA100();
    static const Color &indigoA200();
    static const Color &indigoA400();
    static const Color &indigoA700();

    // blue
    static const Color &blue50();
    static const Color &blue100();
    static const Color &blue200();
    static const Color &blue300();
    static const Color &blue400();
    // As static members, these functions have the plain pointer type const Color &(*)(). Shades
    // can therefore be put in an array of function pointers when one has to be picked at run time;
    // nothing in this header looks up a shade from a string or a number.
    static const Color &blue500();
    static const Color &blue600();
    static const Color &blue700();
    static const Color &blue800();
    static const Color &blue900();
    static const Color &blueA100();
    static const Color &blueA200();
    static const Color &blueA400();
    static const Color &blueA700();

    // lightBlue
    static const Color &lightBlue50();
    static const Color &lightBlue100();
    static const Color &lightBlue200();
    static const Color &lightBlue300();
    static const Color &lightBlue400();
    // The short name lightBlue() gives this shade. It is unrelated to Color::lighten(), which adds
    // the same amount to each channel of an existing colour.
    static const Color &lightBlue500();
    static const Color &lightBlue600();
    static const Color &lightBlue700();
    static const Color &lightBlue800();
    static const Color &lightBlue900();
    static const Color &lightBlueA100();
    static const Color &lightBlueA200();
    static const Color &lightBlueA400();
    static const Color &lightBlueA700();

    // cyan
    static const Color &cyan50();
    static const Color &cyan100();
    static const Color &cyan200();
    static const Color &cyan300();
    static const Color &cyan400();
    static const Color &cyan500();
    static const Color &cyan600();
    static const Color &cyan700();
    static const Color &cyan800();
    static const Color &cyan900();
    static const Color &cyanA100();
    static const Color &cyanA200();
    static const Color &cyanA400();
    static const Color &cyanA700();

    // teal
    static const Color &teal50();
    static const Color &teal100();
    static const Color &teal200();
    static const Color &teal300();
    static const Color &teal400();
    static const Color &teal500();
    static const Color &teal600();
    static const Color &teal700();
    static const Color &teal800();
    static const Color &teal900();
    static const Color &tealA100();
    static const Color &tealA200();
    static const Color &tealA400();
    static const Color &tealA700();

    // green
    static const Color &green50();
    static const Color &green100();
    static const Color &green200();
    static const Color &green300();
    static const Color &green400();
    // Since the return type is a reference, the definition behind each declaration must return an
    // object that outlives the call. Returning a temporary built inside the function would leave
    // callers with a dangling reference.
    static const Color &green500();
    static const Color &green600();
    static const Color &green700();
    static const Color &green800();
    static const Color &green900();
    static const Color &greenA100();
    static const Color &greenA200();
    static const Color &greenA400();
    static const Color &greenA700();

    // lightGreen
    static const Color &lightGreen50();
    static const Color &lightGreen100();
    static const Color &lightGreen200();
    static const Color &lightGreen300();
    static const Color &lightGreen400();
    static const Color &lightGreen500();
    static const Color &lightGreen600();
    static const Color &lightGreen700();
    static const Color &lightGreen800();
    static const Color &lightGreen900();
    static const Color &lightGreenA100();
    static const Color &lightGreenA200();
    static const Color &lightGreenA400();
    static const Color &lightGreenA700();

    // lime
    static const Color &lime50();
    static const Color &lime100();
    static const Color &lime200();
    static const Color &lime300();
    static const Color &lime400();
    static const Color &lime500();
    static const Color &lime600();
    static const Color &lime700();
    static const Color &lime800();
    static const Color &lime900();
    static const Color &limeA100();
    static const Color &limeA200();
    static const Color &limeA400();
    static const Color &limeA700();

    // yellow
    static const Color &yellow50();
    static const Color &yellow100();
    static const Color &yellow200();
    static const Color &yellow300();
    static const Color &yellow400();
    static const Color &yellow500();
    static const Color &yellow600();
    static const Color &yellow700();
    static const Color &yellow800();
    static const Color &yellow900();
    static const Color &yellowA100();
    static const Color &yellowA200();
    static const Color &yellowA400();
    static const Color &yellowA700();

    // amber
    static const Color &amber50();
    static const Color &amber100();
    static const Color &amber200();
    static const Color &amber300();
    static const Color &amber400();
    static const Color &amber500();
    static const Color &amber600();
    static const Color &amber700();
    static const Color &amber800();
    static const Color &amber900();
    static const Color &amberA100();
    static const Color &amberA200();
    static const Color &amberA400();
    static const Color &amberA700();

    // orange
    static const Color &orange50();
    static const Color &orange100();
    static const Color &orange200();
    static const Color &orange300();
    static const Color &orange400();
    static const Color &orange500();
    static const Color &orange600();
    static const Color &orange700();
    static const Color &orange800();
    static const Color &orange900();
    static const Color &orangeA100();
    static const Color &orangeA200();
    static const Color &orangeA400();
    static const Color &orangeA700();

    // deepOrange
    static const Color &deepOrange50();
    static const Color &deepOrange100();
    static const Color &deepOrange200();
    static const Color &deepOrange300();
    static const Color &deepOrange400();
    static const Color &deepOrange500();
    static const Color &deepOrange600();
    static const Color &deepOrange700();
    static const Color &deepOrange800();
    static const Color &deepOrange900();
    static const Color &deepOrangeA100();
    static const Color &deepOrangeA200();
    static const Color &deepOrangeA400();
    static const Color &deepOrangeA700();

    // brown (no accent shades)
    static const Color &brown50();
    // Brown and the two greys below stop at 900. Code that pairs each hue with an accent needs
    // another choice for these three, because a name such as brownA200 doesn't compile.
    static const Color &brown100();
    static const Color &brown200();
    static const Color &brown300();
    static const Color &brown400();
    static const Color &brown500();
    static const Color &brown600();
    static const Color &brown700();
    static const Color &brown800();
    static const Color &brown900();

    // grey (no accent shades)
    static const Color &grey50();
    static const Color &grey100();
    static const Color &grey200();
    static const Color &grey300();
    static const Color &grey400();
    static const Color &grey500();
    static const Color &grey600();
    static const Color &grey700();
    static const Color &grey800();
    static const Color &grey900();

    // blueGrey (no accent shades)
    static const Color &blueGrey50();
    static const Color &blueGrey100();
    static const Color &blueGrey200();
    static const Color &blueGrey300();
    static const Color &blueGrey400();
    static const Color &blueGrey500();
    static const Color &blueGrey600();
    static const Color &blueGrey700();
    static const Color &blueGrey800();
    static const Color &blueGrey900();

    // A hue alone is its 500 shade: the very same object.
    static const Color &red();
    // Because the alias and the 500 shade are one object, &pink() == &pink500() holds. Comparing
    // with == looks at the model and the components instead, so it is also true for separate
    // colours that have equal contents.
    static const Color &pink();
    static const Color &purple();
    static const Color &deepPurple();
    static const Color &indigo();
    static const Color &blue();
    static const Color &lightBlue();
    static const Color &cyan();
    static const Color &teal();
    static const Color &green();
    static const Color &lightGreen();
    static const Color &lime();
    static const Color &yellow();
    static const Color &amber();
    static const Color &orange();
    static const Color &deepOrange();
    static const Color &brown();
    static const Color &grey();
    // A new hue needs its numbered series, its short name here and the matching definitions added
    // together. Leaving out a definition shows up only at link time, and only in programs that use
    // that member.
    static const Color &blueGrey();

    // Black and white.
    static const Color &black();
    // Inside this struct the name white means this function, which hides the factory
    // Color::white(level, alpha) of the enclosing class; write Color::white(...) there to reach
    // the factory. The header doesn't promise which model a palette colour has, so check model()
    // before indexing components().
    static const Color &white();
};

} // namespace Vodoziriru
