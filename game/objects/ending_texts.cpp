#include "game/objects/ending_texts.h"

// Every line keeps to the font's upper case, digits and signs, and to 20 characters so that it
// fits the screen when centred.
const char* const g_CastNames[PARADE_MEMBER_COUNT] = {
    "FOOTSLOGGER",    // walker
    "BRINE BAT",      // flyer
    "DUNE PATROL",    // patroller
    "SHIELD WARDEN",  // shield patroller
    "IRON WARDEN",    // armour patroller
    "SAND CREEPER",   // crawler
    "STAR PITCHER",   // walking thrower
    "BLADE HURLER",   // heavy thrower
    "DUSK BAT",       // second flyer
    "INK SQUIRT",     // ink shooter
    "GULL DIVER",     // diver
    "HOPSCOTCH",      // hopper
    "SHADE KESTREL",  // dark double
};

const char* const g_HeroName = "KESTREL";
const char* const g_HeroesName = "KESTREL BROTHERS";

const EndingPage g_CastTitlePage = {{{32, "CORVALT"}, {64, "CAST"}, {0, nullptr}}};

const EndingPage g_StaffPages[STAFF_PAGE_COUNT] = {
    {{{32, "CORVALT"}, {64, "STAFF"}, {0, nullptr}}},
    {{{32, "PLANNER"}, {64, "CORVALT STAGE TEAM"}, {0, nullptr}}},
    {{{32, "PROGRAMMER"}, {64, "CORVALT CODE TEAM"}, {0, nullptr}}},
    {{{32, "LIBRARY DESIGN"}, {64, "MURMEX SOUND TEAM"}, {0, nullptr}}},
    {{{32, "GRAPHICS"}, {64, "CORVALT ART TEAM"}, {0, nullptr}}},
    {{{32, "SOUND"}, {64, "CORVALT MUSIC TEAM"}, {0, nullptr}}},
    {{{32, "SPECIAL THANKS"}, {64, "CORVALT TEST TEAM"}, {92, "ALL TEST PLAYERS"}}},
    {{{32, "PRESENTED BY"}, {64, "THE CORVALT PROJECT"}, {0, nullptr}}},
};

const EndingPage g_ClosingPage = {{{64, "THANKS FOR PLAYING!"}, {0, nullptr}, {0, nullptr}}};
