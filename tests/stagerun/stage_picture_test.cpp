// The stage picture: the whole map of a stage in one PNG, cell for pixel as the game draws it.
#include <filesystem>

#include "course_fixture.h"
#include "framework/graphics.h"
#include "in_process_game.h"
#include "stage_picture.h"

namespace stagerun {
namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
}

using StagePictureTest = CourseTest;

TEST_F(StagePictureTest, DrawsTheWholeMapOfAStageIntoOnePng) {
    {
        InProcessGame game;
        ASSERT_TRUE(game.Ready());
        ASSERT_TRUE(WriteStagePictures(folder.Path(), 1));
        g_Graphics.Destroy();
    }
    const std::string png = testsupport::ReadFile(folder.File("stage01.png"));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 48u * 32u);  // the course's map, 48 x 12 cells
    EXPECT_EQ(BigEndian(png, 20), 12u * 32u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("stage02.png")));
}

}  // namespace
}  // namespace stagerun
