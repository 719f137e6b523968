// A fixture map with the player in it, the game's buttons scripted frame by frame, and each
// frame stepped and drawn in the game scene's order on the headless host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "../gamecore/game_core_fixture.h"
#include "../gamecore/screen_fixture.h"
#include "game/object.h"
#include "game/object_pool.h"
#include "gtest/gtest.h"

namespace playertest {

struct Keys {
    bool a = false, b = false, up = false, down = false, left = false, right = false;
};

constexpr Keys kNone{};
constexpr Keys kA{.a = true};
constexpr Keys kB{.b = true};
constexpr Keys kLeft{.left = true};
constexpr Keys kRight{.right = true};
constexpr Keys kDown{.down = true};
constexpr Keys kUp{.up = true};

// Tile values of the fixture maps.
constexpr std::uint16_t kWall = 300;      // holds a knife
constexpr std::uint16_t kHardWall = 800;  // a knife glances off
constexpr std::uint16_t kSlopeUp = 192;   // rises to the right
constexpr std::uint16_t kOneWay = 224;

class PlayerTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kWidth = 30;
    static constexpr std::uint16_t kHeight = 10;
    // The floor's top row of pixels in the default map: row 8 of tiles.
    static constexpr std::uint32_t kFloorY = 8 * 32;

    PlayerTest();
    void SetUp() override;
    void TearDown() override;

    // Spawns the player at a pixel position and runs its initialising frame.
    CObject* SpawnPlayer(std::uint32_t x, std::uint32_t y);
    // One frame: buttons, updates, camera (unless fixed), commit, draw, frame clock.
    void Frame(const Keys& keys = kNone);
    void Frames(int count, const Keys& keys = kNone);
    // Keeps the camera where the test put it; the view follows it.
    void FixCamera(std::uint32_t x, std::uint32_t y);
    // Lays a floor of solid tiles along row 8 over the whole width.
    void SolidFloor();
    void Install() { map.Install(); }

    std::int32_t Px(std::uint32_t fixed) const { return static_cast<std::int32_t>(fixed >> 8); }
    int CountKind(std::uint16_t kind) const;

    std::unique_ptr<gamecore::Screen> screen;
    // What each frame draws, and the picture of the last frame.
    std::function<void()> drawPass = [] { DrawObjects(); };
    std::optional<gamecore::Picture> picture;
    // Off for long runs that look only at where things go: the picture is not read back.
    bool keepPicture = true;
    gamecore::FixtureMap map{kWidth, kHeight};
    CObject* player = nullptr;
    bool followCamera = true;
};

}  // namespace playertest
