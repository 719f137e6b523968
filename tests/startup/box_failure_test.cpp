// A message box that cannot be shown (no desktop) is reported with the error of the thread that
// tried to show it, not with whatever error the calling thread last had.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/win32.h"

namespace {

void Keep(void* lines, int, SDL_LogPriority, const char* message) {
    static_cast<std::vector<std::string>*>(lines)->push_back(message);
}

TEST(BoxFailureTest, TheFailingBoxsOwnErrorIsPrinted) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> lines;
    SDL_LogOutputFunction original = nullptr;
    void* originalData = nullptr;
    SDL_LogGetOutputFunction(&original, &originalData);
    SDL_LogSetOutputFunction(Keep, &lines);
    // What the calling thread was last told, as the failed sound set-up leaves it.
    const std::string stale = "an earlier failure of the calling thread";
    SDL_SetError("%s", stale.c_str());

    EXPECT_EQ(MessageBoxA(nullptr, "CreateWindow Failed.", "X : message", MB_OK), 0)
        << "a box shown without a desktop";

    SDL_LogSetOutputFunction(original, originalData);
    // The same box shown on this thread: the error that SDL gives for it.
    SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 nullptr,
                                 "X : message",
                                 "CreateWindow Failed.",
                                 1,
                                 &ok,
                                 nullptr};
    int pressed = -1;
    ASSERT_NE(SDL_ShowMessageBox(&box, &pressed), 0);
    const std::string boxError = SDL_GetError();
    ASSERT_NE(boxError, stale);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), "X : message: CreateWindow Failed. (" + boxError + ")");
}

}  // namespace
