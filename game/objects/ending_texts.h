// The words of the ending: the cast's names, in the order the parade sends them, and the staff
// pages.
#pragma once

#include <cstdint>

// One line of a page: its top on the screen and its text, centred when drawn.
struct EndingLine {
    int y;
    const char* text;
};

// At most three lines a page; unused lines have no text.
struct EndingPage {
    EndingLine lines[3];
};

// The 13 members from the walker to the dark double, in parade order.
constexpr int PARADE_MEMBER_COUNT = 13;
extern const char* const g_CastNames[PARADE_MEMBER_COUNT];
// The hero alone, and the hero with his brother.
extern const char* const g_HeroName;
extern const char* const g_HeroesName;

extern const EndingPage g_CastTitlePage;
// The staff title and the seven staff pages, shown one after another.
constexpr int STAFF_PAGE_COUNT = 8;
extern const EndingPage g_StaffPages[STAFF_PAGE_COUNT];
extern const EndingPage g_ClosingPage;
