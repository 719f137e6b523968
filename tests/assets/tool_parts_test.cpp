// The generator's own parts: text pictures, scores and the bitmap and PNG writers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "art_book.h"
#include "asset_readers.h"
#include "bmp_writer.h"
#include "contact_sheet.h"
#include "png_writer.h"
#include "score.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty place for its files and removes it afterwards, even when an assertion
// ends the test early.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        dir_ = fs::temp_directory_path() /
               ("corvalt-assetgen-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. An existing file of that name is replaced.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

using ArtBookTest = TempDir;

TEST_F(ArtBookTest, ReadsPalettePicturesAndGlyphs) {
    const std::string path = Write("a.art",
                                   "palette\nk 101010\nr ff0000\nend\n"
                                   "picture dot\n.k.\nkrk\nend\n"
                                   "glyphs 2 2 AB\nkk .k\nk. kk\nend\n");
    assetgen::ArtBook book;
    std::string error;
    ASSERT_TRUE(book.Load(path, &error)) << error;
    const assetgen::Picture* dot = book.Find("dot");
    ASSERT_NE(dot, nullptr);
    // The middle of the picture is r in the file. The swap draws it as k, hex 101010, which is 16
    // in each channel, while the dot in the corner stays the key colour.
    assetgen::Image img = book.Render(*dot, "r>k");
    EXPECT_EQ(img.At(0, 0), assetgen::kKeyColor);
    EXPECT_EQ(img.At(1, 1), (assetgen::Rgb{16, 16, 16})) << "the swap turns red into k";
    // Glyphs stand side by side in the text, so B is made of the second group of each line: ".k"
    // from "kk .k" and "kk" from "k. kk".
    const assetgen::Picture* b = book.Find("glyph:B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rows[0], ".k");
    EXPECT_EQ(b->rows[1], "kk");
}

TEST_F(ArtBookTest, RejectsBadInputWithItsLine) {
    // Each message is sought as a part of the error, so the file path in front of it does not
    // matter. The number is the line at fault, counted from 1: in the first case "kq" is the fifth
    // line.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"palette\nk 101010\nend\npicture p\nkq\nend\n", ":5: colour not in palette: q"},
        {"palette\nm ff00ff\nend\n", ":2: palette uses the key colour"},
        {"palette\nk 10101\nend\n", ":2: bad colour"},
        {"picture p\n", "missing end"},
        {"sprite p\n", ":1: unknown keyword sprite"},
    };
    for (const auto& c : cases) {
        assetgen::ArtBook book;
        std::string error;
        EXPECT_FALSE(book.Load(Write("bad.art", c.text), &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A dash lengthens the note before it, a dot is a rest, a plus joins notes into a chord, and the
// bar sign takes no step. The lead therefore has 8 steps with 4 notes, and playing A twice doubles
// both.
TEST(ScoreTest, HoldsRestsChordsAndRepeatingTracks) {
    assetgen::Score score;
    std::string error;
    ASSERT_TRUE(
        assetgen::ParseScore("tempo 120\nsteps 2\n"
                             "instrument lead square 0.5\ninstrument hat hat 0.2\n"
                             "pattern A\nlead: C4 - . E4+G4 | F#4 - - Bb3\nhat: x .\nend\n"
                             "song A A\n",
                             &score, &error))
        << error;
    EXPECT_EQ(score.totalSteps, 16);
    // At 120 beats a minute a beat lasts 0.5 s, and two steps share it.
    EXPECT_DOUBLE_EQ(score.StepSeconds(), 0.25);
    std::vector<assetgen::NoteEvent> lead, hat;
    // Instruments are numbered in the order they are declared, so 0 is the lead.
    for (const auto& e : score.events) (e.instrument == 0 ? lead : hat).push_back(e);
    ASSERT_EQ(lead.size(), 8u);
    EXPECT_EQ(lead[0].midi, std::vector<int>{60});
    EXPECT_EQ(lead[0].lengthSteps, 2);
    // C4 fills steps 0 and 1 and step 2 is a rest, so the chord starts at 3.
    EXPECT_EQ(lead[1].startStep, 3);
    EXPECT_EQ(lead[1].midi, (std::vector<int>{64, 67}));
    EXPECT_EQ(lead[2].midi, std::vector<int>{66});
    // F#4 starts at step 4 and its two dashes hold it through step 6, leaving step 7 for Bb3.
    EXPECT_EQ(lead[2].lengthSteps, 3);
    EXPECT_EQ(lead[3].midi, std::vector<int>{58});
    EXPECT_EQ(lead[4].startStep, 8) << "the second A follows the first";
    // "x ." strikes on every second step, 4 times in the 8-step pattern and 8 times in the song.
    EXPECT_EQ(hat.size(), 8u) << "the two-step drum track repeats through the pattern";
}

// Each score has one fault: a bad note, an undeclared instrument, an unclosed pattern, an
// undefined pattern or a zero tempo.
TEST(ScoreTest, ReportsErrors) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"instrument a sine 1\npattern A\na: H4\nend\nsong A\n", "bad note H4"},
        {"pattern A\nb: C4\nend\nsong A\n", "unknown instrument b"},
        {"instrument a sine 1\npattern A\na: C4\n", "missing end"},
        {"instrument a sine 1\nsong B\n", "unknown pattern B"},
        {"tempo 0\n", "bad tempo"},
    };
    for (const auto& c : cases) {
        assetgen::Score score;
        std::string error;
        EXPECT_FALSE(assetgen::ParseScore(c.text, &score, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // MIDI numbers are 12 * (octave + 1) plus the semitone above C: C#5 is 72 + 1 = 73 and Bb2 is
    // 36 + 10 = 46. Text that is no note gives -1.
    EXPECT_EQ(assetgen::ParseNote("A4"), 69);
    EXPECT_EQ(assetgen::ParseNote("C#5"), 73);
    EXPECT_EQ(assetgen::ParseNote("Bb2"), 46);
    EXPECT_EQ(assetgen::ParseNote("x"), -1);
}

using WriterTest = TempDir;

// Odd widths need row padding; rows are stored bottom-up.
TEST_F(WriterTest, BitmapRoundTripsWithPaddedRows) {
    // The pixel rows take 3, 6, 9 and 15 bytes, so padding of 1, 2, 3 and 1 bytes is covered.
    for (int width : {1, 2, 3, 5}) {
        assetgen::Image img(width, 2, {1, 2, 3});
        // The marks sit in different rows, so a picture stored upside down would fail. The second
        // has three different channel values, which also shows red and blue exchanged.
        img.Set(0, 0, {255, 0, 255});
        img.Set(width - 1, 1, {10, 20, 30});
        const std::string path = (dir_ / "t.bmp").string();
        ASSERT_TRUE(assetgen::WriteBmp24(path, img));
        assettest::Bitmap bmp;
        ASSERT_TRUE(assettest::ReadBitmap(path, &bmp)) << width;
        EXPECT_EQ(bmp.width, width);
        EXPECT_EQ(bmp.bitCount, 24);
        EXPECT_EQ(bmp.At(0, 0), 0xFF00FFu);
        EXPECT_EQ(bmp.At(width - 1, 1), 0x0A141Eu);
        // Rows are rounded up to a multiple of 4: at width 5, 15 bytes become 16 and the file is
        // 54 + 32 = 86.
        EXPECT_EQ(fs::file_size(path), 54u + 2 * ((3u * width + 3) & ~3u));
    }
}

TEST_F(WriterTest, ContactSheetIsAPng) {
    assetgen::ArtSet art;
    std::string error;
    ASSERT_TRUE(art.Load(std::string(ASSETGEN_SOURCE_DIR) + "/art", &error)) << error;
    const std::string path = (dir_ / "sheet.png").string();
    ASSERT_TRUE(assetgen::WritePng(path, assetgen::MakeContactSheet(art, "", 1)));
    std::ifstream in(path, std::ios::binary);
    // Zeroed first, so a file shorter than 8 bytes fails the comparison instead of leaving stray
    // values in it.
    char head[8] = {};
    in.read(head, 8);
    // The eight bytes are the PNG signature; only these are checked, not the picture.
    EXPECT_EQ(std::string(head, 8), "\x89PNG\r\n\x1a\n");
    // The directory does not exist, and the writer must report that by returning false.
    EXPECT_FALSE(
        assetgen::WritePng((dir_ / "missing" / "x.png").string(), assetgen::Image(1, 1, {})));
}

}  // namespace
