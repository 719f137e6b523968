// The stage picture: the whole map of a stage in one PNG, cell for pixel as the game draws it.
#include <filesystem>

#include "framework/graphics.h"
#include "game/stage.h"
#include "gtest/gtest.h"
#include "in_process_game.h"
#include "stage_picture.h"
#include "stage_sources.h"
#include "support/files.h"

namespace stagerun {
namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
}

TEST(StagePictureTest, DrawsTheWholeMapOfAStageIntoOnePng) {
    LoadedStageSource course;
    ASSERT_TRUE(course.Load(CORVALT_TEST_DATA "/course.stage", OBJECT_KINDS_HEADER));
    course.Install(1);
    testsupport::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    {
        InProcessGame game;
        ASSERT_TRUE(game.Ready());
        ASSERT_TRUE(WriteStagePictures(folder.Path(), 1));
        g_Graphics.Destroy();
    }
    std::filesystem::current_path(previous);
    SetStageSource(1, nullptr);
    const std::string png = testsupport::ReadFile(folder.File("stage01.png"));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 48u * 32u);  // the course's map, 48 x 12 cells
    EXPECT_EQ(BigEndian(png, 20), 12u * 32u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("stage02.png")));
}

}  // namespace
}  // namespace stagerun
