// The generated asset set, checked file by file and region by region.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "asset_list.h"
#include "asset_readers.h"
#include "generate.h"
#include "murmex.h"
#include "regions.h"
#include "tile_backings.h"

namespace {

namespace fs = std::filesystem;
using assetgen::Fill;

constexpr uint32_t kKey = 0xFF00FF;

int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

class GeneratedSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("corvalt-assets-" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        assetgen::GenerateOptions options;
        options.sourceDir = ASSETGEN_SOURCE_DIR;
        options.outDir = dir_->string();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        ok_ = assetgen::GenerateAll(options, &error_);
        cpuSeconds_ = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    void SetUp() override { ASSERT_TRUE(ok_) << error_; }

    static std::string PathOf(const std::string& rel) { return (*dir_ / rel).string(); }

    static const assettest::Bitmap& Sheet(const std::string& rel) {
        static std::map<std::string, assettest::Bitmap> cache;
        auto it = cache.find(rel);
        if (it == cache.end()) {
            assettest::Bitmap bmp;
            assettest::ReadBitmap(PathOf(rel), &bmp);
            it = cache.emplace(rel, bmp).first;
        }
        return it->second;
    }

    static fs::path* dir_;
    static bool ok_;
    static std::string error_;
    static double seconds_;
    static double cpuSeconds_;  // of every thread together
};

fs::path* GeneratedSet::dir_ = nullptr;
bool GeneratedSet::ok_ = false;
std::string GeneratedSet::error_;
double GeneratedSet::seconds_ = 0;
double GeneratedSet::cpuSeconds_ = 0;

TEST_F(GeneratedSet, EveryBitmapHasItsSizeAndKeyColour) {
    for (const auto& file : assetgen::BitmapFiles()) {
        SCOPED_TRACE(file.path);
        const assettest::Bitmap& bmp = Sheet(file.path);
        ASSERT_EQ(bmp.width, file.width);
        ASSERT_EQ(bmp.height, file.height);
        if (file.keyed) {
            EXPECT_EQ(bmp.At(0, 0), kKey) << "top-left pixel must be the key";
        }
    }
}

TEST_F(GeneratedSet, MaskIsOpaqueWhite) {
    const assettest::Bitmap& mask = Sheet("bg/b_mask.bmp");
    ASSERT_EQ(mask.width, 320);
    for (uint32_t c : mask.rgb) ASSERT_EQ(c, 0xFFFFFFu);
}

// A backdrop is drawn twice side by side: its right edge must run on into its left edge
// about as smoothly as neighbouring columns inside the picture do.
TEST_F(GeneratedSet, BackdropsJoinAcrossTheirSeam) {
    for (const char* file : {"bg/b_grass.bmp", "bg/b_sea.bmp", "bg/b_cave.bmp", "bg/b_aqua.bmp",
                             "bg/b_forest.bmp", "bg/b_dark.bmp"}) {
        SCOPED_TRACE(file);
        const assettest::Bitmap& bmp = Sheet(file);
        ASSERT_EQ(bmp.width, 320);
        double inside = 0, seam = 0;
        for (int y = 0; y < bmp.height; ++y) {
            for (int x = 0; x + 1 < bmp.width; ++x)
                inside += ColourDistance(bmp.At(x, y), bmp.At(x + 1, y));
            seam += ColourDistance(bmp.At(bmp.width - 1, y), bmp.At(0, y));
        }
        inside /= (bmp.width - 1.0) * bmp.height;
        seam /= bmp.height;
        EXPECT_LE(seam, 3 * inside + 6) << "seam " << seam << ", inside " << inside;
        EXPECT_GT(inside, 0.5) << "a backdrop should not be a flat colour";
    }
}

// Every region the game draws holds a picture, keeps the key colour out where the draw
// must be solid, and is empty where the game relies on an empty cell.
TEST_F(GeneratedSet, RegionsMatchTheirFill) {
    for (const auto& r : assetgen::AllRegions()) {
        SCOPED_TRACE(r.name);
        const assettest::Bitmap& bmp = Sheet(assetgen::InfoOf(r.sheet).file);
        ASSERT_LE(r.x + r.w, bmp.width);
        ASSERT_LE(r.y + r.h, bmp.height);
        int keyed = 0, wrongSlope = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const bool isKey = bmp.At(r.x + x, r.y + y) == kKey;
                keyed += isKey;
                if (r.fill == Fill::SlopeRising || r.fill == Fill::SlopeFalling) {
                    const bool floor = r.fill == Fill::SlopeRising ? x + y >= 31 : y >= x;
                    wrongSlope += (floor == isKey);
                }
            }
        const int area = r.w * r.h;
        switch (r.fill) {
            case Fill::Sprite:
                EXPECT_LT(keyed, area) << "nothing drawn";
                break;
            case Fill::Opaque:
                EXPECT_EQ(keyed, 0) << "transparent pixels in a solid region";
                break;
            case Fill::Blank:
                EXPECT_EQ(keyed, area) << "drawn pixels in an empty region";
                break;
            default:
                EXPECT_EQ(wrongSlope, 0) << "picture differs from the floor triangle";
                break;
        }
    }
}

// The set-up menu tiles cell 256 over the whole screen, and maps lay fill cells in rows and
// columns of themselves: the unpatterned materials (earth, sand, rock, bark, ice) must join
// themselves as smoothly across the cell's edge as inside it. Planks, bricks and blocks
// have their joints on the edge by design.
TEST_F(GeneratedSet, FillTilesJoinThemselves) {
    const assettest::Bitmap& sheet = Sheet("stage/m_stage.bmp");
    for (int v : {256, 288, 320, 416, 480}) {
        SCOPED_TRACE("tile " + std::to_string(v));
        const int ox = (v % 32) * 32, oy = (v / 32) * 32;
        auto at = [&](int x, int y) { return sheet.At(ox + x, oy + y); };
        // The mean step between neighbouring columns (rows) at each position, the seam
        // being the step from the last column (row) to the first.
        auto step = [&](int from, int to, bool across) {
            double sum = 0;
            for (int a = 0; a < 32; ++a)
                sum += across ? ColourDistance(at(from, a), at(to, a))
                              : ColourDistance(at(a, from), at(a, to));
            return sum / 32;
        };
        for (bool across : {true, false}) {
            double widest = 0;
            for (int b = 0; b + 1 < 32; ++b) widest = std::max(widest, step(b, b + 1, across));
            EXPECT_LE(step(31, 0, across), 1.5 * widest + 4)
                << (across ? "left-right" : "top-bottom");
        }
    }
}

TEST_F(GeneratedSet, EveryDrawnTileValueHasARegion) {
    std::map<int, const assetgen::Region*> tiles;
    for (const auto& r : assetgen::AllRegions())
        if (r.sheet == assetgen::Sheet::Tiles) tiles[(r.y / 32) * 32 + r.x / 32] = &r;
    for (int v = 37; v < 1024; ++v) EXPECT_TRUE(tiles.count(v)) << "tile " << v;
    for (int v = 0; v < 37; ++v) EXPECT_FALSE(tiles.count(v)) << "tile " << v << " is never drawn";
    EXPECT_EQ(tiles[300]->fill, Fill::Opaque);
    EXPECT_EQ(tiles[900]->fill, Fill::Opaque);
    EXPECT_EQ(tiles[192]->fill, Fill::SlopeRising);
    EXPECT_EQ(tiles[193]->fill, Fill::SlopeFalling);
    // A slope drawn on a back wall or water fills its cell.
    EXPECT_EQ(tiles[197]->fill, Fill::Opaque);
}

// A tile drawn on a backing covers its whole cell with it; one drawn for open air lets the
// backdrop through round its picture.
TEST_F(GeneratedSet, SeeThroughTilesCarryTheirBacking) {
    const assettest::Bitmap& sheet = Sheet("stage/m_stage.bmp");
    for (const assetgen::SeeThroughTile& t : assetgen::kSeeThroughTiles) {
        SCOPED_TRACE(testing::Message() << "tile " << t.value);
        int keyed = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                keyed += sheet.At((t.value % 32) * 32 + x, (t.value / 32) * 32 + y) == kKey;
        if (t.backing == assetgen::Backing::Open)
            EXPECT_GT(keyed, 0);
        else
            EXPECT_EQ(keyed, 0);
    }
}

TEST_F(GeneratedSet, EffectsArePcmWavesOfTheirAction) {
    const auto& names = assetgen::EffectNames();
    ASSERT_EQ(names.size(), 30u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        assettest::Pcm pcm;
        ASSERT_TRUE(assettest::ReadWav(PathOf(assetgen::EffectPath(name)), &pcm));
        EXPECT_EQ(pcm.bits, 16);
        const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.6);
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "an effect must be audible";
    }
}

TEST_F(GeneratedSet, MusicDecodesAndLoops) {
    for (const auto& name : assetgen::MusicNames()) {
        SCOPED_TRACE(name);
        assettest::Pcm pcm;
        ASSERT_TRUE(assettest::ReadOgg(PathOf(assetgen::MusicPath(name)), &pcm));
        ASSERT_EQ(pcm.channels, 2);
        const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        // The loop point is the end of the file: the last frame must lead into the first
        // one without a jump larger than the music makes from one frame to the next.
        int step = 0;
        for (size_t i = 2; i < pcm.samples.size(); i += 2)
            step = std::max(step, std::abs(pcm.samples[i] - pcm.samples[i - 2]));
        const size_t last = pcm.samples.size() - 2;
        EXPECT_LE(std::abs(pcm.samples[0] - pcm.samples[last]), step);
        EXPECT_LE(std::abs(pcm.samples[1] - pcm.samples[last + 1]), step);
    }
}

// Every effect and piece of music loads whole through the sound library, as the game loads
// them, and plays.
TEST_F(GeneratedSet, EverySoundLoadsAndPlaysThroughTheSoundLibrary) {
    ASSERT_TRUE(gSound.Initialize(false));
    int slot = 0;
    for (const auto& name : assetgen::EffectNames()) {
        const std::string path = PathOf(assetgen::EffectPath(name));
        EXPECT_TRUE(gSound.Load(slot, path.c_str(), false, nullptr)) << path;
        EXPECT_TRUE(gSound.Play(slot, false)) << path;
        ++slot;
    }
    for (const auto& name : assetgen::MusicNames()) {
        const std::string path = PathOf(assetgen::MusicPath(name));
        EXPECT_TRUE(gSound.Load(slot, path.c_str(), false, nullptr)) << path;
        EXPECT_TRUE(gSound.Play(slot, true)) << path;
        ++slot;
    }
    EXPECT_TRUE(gSound.StopAll());
    EXPECT_TRUE(gSound.Deinitialize());
}

// Reads "se/volume.ini" the way the game does: lines of at most 29, 4 and 4 bytes.
TEST_F(GeneratedSet, VolumeIniGivesEveryEffectAVolume) {
    std::ifstream raw(PathOf(assetgen::VolumeIniPath()), std::ios::binary);
    std::stringstream whole;
    whole << raw.rdbuf();
    const std::string text = whole.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    FILE* f = std::fopen(PathOf(assetgen::VolumeIniPath()).c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[30];
    int read = 0;
    for (int id = 0; id < 30; ++id) {
        ASSERT_NE(std::fgets(buf, 30, f), nullptr);
        EXPECT_EQ(std::string(buf), assetgen::EffectNames()[id] + "\n") << "label of " << id;
        ASSERT_NE(std::fgets(buf, 5, f), nullptr);
        int volume = std::atoi(buf);
        EXPECT_GE(volume, 1);
        EXPECT_LE(volume, 100);
        ASSERT_NE(std::fgets(buf, 5, f), nullptr);
        EXPECT_LE(std::strlen(buf), 4u);
        ++read;
    }
    EXPECT_EQ(read, 30);
    EXPECT_EQ(std::fgets(buf, 30, f), nullptr) << "nothing after the 30th group";
    std::fclose(f);
}

TEST_F(GeneratedSet, GenerationIsQuick) {
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The work done, not the time on the clock, which a busy machine stretches: about 9 s of
    // CPU (2 s on the clock) on an idle 16-core machine.
    EXPECT_LT(cpuSeconds_, 40.0) << seconds_ << " s on the clock";
#else
    GTEST_SKIP() << "timed only in optimised builds without sanitizers (" << seconds_ << " s)";
#endif
}

}  // namespace
