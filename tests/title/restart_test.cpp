// The whole program twice in one folder: choices made in the set-up menu are in force after a
// restart, and the records file comes back byte for byte.
#include <memory>
#include <string>
#include <vector>

#include "game/setup_menu.h"
#include "game/state.h"
#include "game/title_scene.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"

namespace {

// A key pressed once the scene and its state are reached and no fade runs.
struct Step {
    std::uint16_t scene;
    std::uint16_t state;
    int key;
};

std::uint16_t StateOf(std::uint16_t scene) {
    return scene == SCENE_TITLE ? g_TitleState : scene == SCENE_SETUP ? g_SetupState : 0;
}

testsupport::ChildResult Play(const std::string& folder, const std::vector<Step>& steps) {
    return testsupport::RunProgram(
        folder,
        [steps] {
            platform::testing::Reset();
            platform::testing::QueueMessageBoxAnswer(IDNO);
            // The host may call a copy of the hook: the progress lives outside it.
            auto next = std::make_shared<std::size_t>(0);
            auto pressed = std::make_shared<bool>(false);
            platform::testing::SetFrameHook([steps, next, pressed](int) {
                platform::testing::ReleaseAllKeys();
                if (*pressed || *next == steps.size()) {
                    *pressed = false;  // a frame with the key up before the next press
                    return;
                }
                const Step& step = steps[*next];
                if (g_Scene != step.scene || StateOf(step.scene) != step.state ||
                    g_FadeOutLevel != 0 || g_FadeInLevel != 0)
                    return;
                platform::testing::SetKey(step.key, true);
                *pressed = true;
                ++*next;
            });
        },
        [folder](int) {
            const auto window = platform::testing::Window();
            testsupport::WriteFile(
                folder + "/window.txt",
                std::to_string(window.clientWidth) + "x" + std::to_string(window.clientHeight));
        });
}

TEST(RestartTest, TheSetUpMenusChoicesAndTheRecordsSurviveARestart) {
    testsupport::TempFolder folder;
    const std::vector<Step> choose = {
        {SCENE_TITLE, TITLE_PRESS_KEY, DIK_Z},   {SCENE_TITLE, TITLE_MENU, DIK_DOWN},
        {SCENE_TITLE, TITLE_MENU, DIK_Z},                                              // SET UP
        {SCENE_SETUP, SETUP_MENU, DIK_DOWN},     {SCENE_SETUP, SETUP_MENU, DIK_Z},     // KEYTYPE
        {SCENE_SETUP, SETUP_KEYTYPE, DIK_DOWN},  {SCENE_SETUP, SETUP_KEYTYPE, DIK_X},  // XZ
        {SCENE_SETUP, SETUP_KEYTYPE, DIK_DOWN},  {SCENE_SETUP, SETUP_KEYTYPE, DIK_DOWN},
        {SCENE_SETUP, SETUP_KEYTYPE, DIK_Z},  // RETURN
        {SCENE_SETUP, SETUP_MENU, DIK_DOWN},     {SCENE_SETUP, SETUP_MENU, DIK_RIGHT},
        {SCENE_SETUP, SETUP_MENU, DIK_RIGHT},  // pad type C
        {SCENE_SETUP, SETUP_MENU, DIK_UP},       {SCENE_SETUP, SETUP_MENU, DIK_UP},
        {SCENE_SETUP, SETUP_MENU, DIK_Z},        {SCENE_SETUP, SETUP_WINDOW, DIK_UP},
        {SCENE_SETUP, SETUP_WINDOW, DIK_Z},  // 320*240
        {SCENE_SETUP, SETUP_WINDOW, DIK_ESCAPE}, {SCENE_TITLE, TITLE_PRESS_KEY, DIK_ESCAPE},
    };
    auto first = Play(folder.Path(), choose);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(testsupport::ReadFile(folder.File("config.ini")), std::string("\1\0\1\0\2\0\0\0", 8));
    const std::string records = testsupport::ReadFile(folder.File("option.ini"));
    EXPECT_EQ(records.size(), 214u);

    auto second = Play(folder.Path(), {{SCENE_TITLE, TITLE_PRESS_KEY, DIK_ESCAPE}});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(testsupport::ReadFile(folder.File("config.ini")), std::string("\1\0\1\0\2\0\0\0", 8));
    EXPECT_EQ(testsupport::ReadFile(folder.File("option.ini")), records);
    // The window size chosen in the first run is the window of the second.
    EXPECT_EQ(testsupport::ReadFile(folder.File("window.txt")), "320x240");
}

}  // namespace
