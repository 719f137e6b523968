// The WAV and Ogg Vorbis readers and the registry, on files made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "ogg_reader.h"
#include "registry.h"
#include "sound_fixtures.h"
#include "wave_reader.h"

namespace {

using namespace soundtest;

// Checks the WAV and Ogg readers against audio made by the test: files are written to a temporary
// folder, opened, read back and compared with their source or a reference decode. ReadAll wraps
// Read, whose byte count goes in as the room available and comes out as the amount delivered.
// Position -2 reads from the start, -1 continues, and other values seek to a time in milliseconds.
// ReadAll drops Read's own answer, so tests that depend on it call Read directly. The registry
// test checks how prototypes are matched, replaced and limited in number.
std::string ReadAll(CTIAudioFile& reader, long position, unsigned long request) {
    std::string out(request, '\0');
    unsigned long bytes = request;
    reader.Read(position, out.data(), &bytes);
    out.resize(bytes);
    return out;
}

TEST(WaveReaderTest, ReadsEveryPlainFormatWhole) {
    TempFolder folder;
    for (int channels : {1, 2})
        for (int bits : {8, 16})
            for (int rate : {8000, 11025, 22050, 44100, 48000}) {
                // The length is no whole number of milliseconds: at 8000 Hz it is 803 frames or
                // 100.375 ms, so GetLengthMs must round down to 100.
                Pcm pcm = Noise(channels, bits, rate, rate / 10 + 3, rate + bits + channels);
                std::string path = folder.File("t.wav");
                Write(path, MakeWav(pcm));
                CWaveAudioFile reader;
                ASSERT_TRUE(reader.Open(path.c_str())) << channels << " " << bits << " " << rate;
                const WAVEFORMATEX* f = reader.GetFormat();
                EXPECT_EQ(f->nChannels, channels);
                EXPECT_EQ(f->wBitsPerSample, bits);
                EXPECT_EQ(f->nSamplesPerSec, static_cast<DWORD>(rate));
                EXPECT_EQ(f->cbSize, 0);
                EXPECT_EQ(reader.GetDataSize(), pcm.bytes.size());
                EXPECT_EQ(reader.GetLengthMs(),
                          pcm.bytes.size() * 1000 / (rate * channels * bits / 8));
                // The request is far above the largest file here, 4803 frames of 4 bytes or 19212
                // bytes, so the delivered count must come from the data.
                EXPECT_EQ(ReadAll(reader, -2, 1 << 20), pcm.bytes);
                EXPECT_STREQ(reader.GetName(), path.c_str());
                reader.Close();
                EXPECT_EQ(reader.GetName(), nullptr);
            }
}

TEST(WaveReaderTest, ContinuesSeeksAndStopsAtTheEnd) {
    TempFolder folder;
    Pcm pcm = Noise(2, 16, 44100, 150);  // 600 bytes
    std::string path = folder.File("a.wav");
    Write(path, MakeWav(pcm));
    CWaveAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    unsigned long bytes = 1000;
    std::string out(1000, '\0');
    EXPECT_TRUE(reader.Read(-2, out.data(), &bytes));
    EXPECT_EQ(bytes, 600u);
    // Read overwrote the count with 600, so it is set again before the next call. At the end the
    // WAV reader still answers true and reports 0 bytes.
    bytes = 1000;
    EXPECT_TRUE(reader.Read(-1, out.data(), &bytes));
    EXPECT_EQ(bytes, 0u);
    // 3 ms at 176400 bytes a second is 529.2 bytes: 528, a whole frame.
    EXPECT_EQ(ReadAll(reader, 3, 8), pcm.bytes.substr(528, 8));
    EXPECT_EQ(ReadAll(reader, -1, 8), pcm.bytes.substr(536, 8));
    EXPECT_EQ(ReadAll(reader, 100000, 8), "");  // past the end: nothing, no fault
    EXPECT_EQ(ReadAll(reader, -2, 4), pcm.bytes.substr(0, 4));
    // A null name reopens the name held.
    ASSERT_TRUE(reader.Open(nullptr));
    EXPECT_EQ(reader.GetDataSize(), 600u);
    reader.Close();
    // Close gave up the name, so there is nothing left to reopen.
    EXPECT_FALSE(reader.Open(nullptr));
}

TEST(WaveReaderTest, SkipsOtherChunksAndKeepsExtraFormatBytes) {
    TempFolder folder;
    Pcm pcm = Noise(1, 16, 22050, 100);
    std::string path = folder.File("b.wav");
    // An odd-sized chunk with its pad byte, and an 18-byte PCM "fmt " chunk.
    Write(path,
          Riff("WAVE", Chunk("LIST", "INFOabc") + Chunk("fmt ", FmtPayload(1, 16, 22050) + U16(0)) +
                           Chunk("junk", "12345") + Chunk("data", pcm.bytes)));
    CWaveAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(reader.GetFormat()->cbSize, 0);
    EXPECT_EQ(ReadAll(reader, -2, 1000), pcm.bytes);
    reader.Close();

    // Not PCM: the extra bytes come along, whether or not anything can play them.
    Write(path,
          Riff("WAVE", Chunk("fmt ", FmtPayload(1, 4, 22050, 256, 11100, 2) + U16(4) + "wxyz") +
                           Chunk("data", std::string(512, 'a'))));
    ASSERT_TRUE(reader.Open(path.c_str()));
    // ASSERT, because the next line reads 4 bytes beyond the structure, where the extra format
    // bytes follow directly as in the Windows layout. They exist only if cbSize counts them.
    ASSERT_EQ(reader.GetFormat()->cbSize, 4);
    EXPECT_EQ(std::memcmp(reader.GetFormat() + 1, "wxyz", 4), 0);
    reader.Close();
}

TEST(WaveReaderTest, MalformedFilesFailCleanly) {
    TempFolder folder;
    const std::string fmt = Chunk("fmt ", FmtPayload(2, 16, 44100));
    const std::string data = Chunk("data", std::string(400, 'd'));
    const std::string good = Riff("WAVE", fmt + data);
    // The rows are damaged forms of a valid 444-byte file. The cut at 10 falls inside the 12-byte
    // RIFF header, the cut at 24 leaves 4 bytes of the format, and dropping the last 100 leaves
    // 300 of the 400 data bytes.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated header", good.substr(0, 10)},
        {"truncated in fmt", good.substr(0, 24)},
        {"truncated in data", good.substr(0, good.size() - 100)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", Riff("AVI ", fmt + data)},
        {"no fmt", Riff("WAVE", data)},
        {"no data", Riff("WAVE", fmt)},
        {"fmt shorter than 16",
         Riff("WAVE", Chunk("fmt ", FmtPayload(2, 16, 44100).substr(0, 14)) + data)},
        {"block align 0", Riff("WAVE", Chunk("fmt ", FmtPayload(2, 16, 44100, 0)) + data)},
        {"bytes per second 0", Riff("WAVE", Chunk("fmt ", FmtPayload(2, 16, 44100, 4, 0)) + data)},
        {"odd data size for 16-bit", Riff("WAVE", fmt + Chunk("data", std::string(401, 'd')))},
        {"odd chunk without its pad", Riff("WAVE", fmt + Chunk("junk", "abc", false) + data)},
        {"data past the end", Riff("WAVE", fmt + "data" + U32(0x7FFFFFF0) + std::string(40, 'd'))},
        {"fmt past the end", Riff("WAVE", "fmt " + U32(0x10000) + FmtPayload(2, 16, 44100))},
        {"extra bytes past fmt",
         Riff("WAVE", Chunk("fmt ", FmtPayload(1, 4, 22050, 256, 11100, 2) + U16(40)) + data)},
    };
    for (const Case& c : cases) {
        std::string path = folder.File("bad.wav");
        Write(path, c.bytes);
        CWaveAudioFile reader;
        EXPECT_FALSE(reader.Open(path.c_str())) << c.what;
        EXPECT_EQ(reader.GetFormat(), nullptr) << c.what;
        EXPECT_EQ(reader.GetLengthMs(), 0u) << c.what;
        // Starts at 16 so that the check below proves a refused Read sets the count to 0; a caller
        // who looks only at the count then uses no stale data.
        unsigned long bytes = 16;
        char out[16];
        EXPECT_FALSE(reader.Read(-2, out, &bytes)) << c.what;
        EXPECT_EQ(bytes, 0u);
        EXPECT_TRUE(reader.Close());
    }
    CWaveAudioFile reader;
    EXPECT_FALSE(reader.Open(folder.File("missing.wav").c_str()));
}

TEST(WaveReaderTest, DataSizesLeftByAPipeWriterRunToTheFileEnd) {
    TempFolder folder;
    Pcm pcm = Noise(2, 16, 22050, 100);  // 400 bytes
    const std::string fmt = Chunk("fmt ", FmtPayload(2, 16, 22050));
    // A writer to a pipe cannot go back to fill in the sizes. These two values mean up to the file
    // end, while the 0x7FFFFFF0 in MalformedFilesFailCleanly must still be refused.
    for (std::uint32_t placeholder : {0x7FFFF000u, 0xFFFFFFFFu}) {
        // RIFF and data sizes both left as placeholders, and a stray byte after the last frame.
        std::string bytes =
            "RIFF" + U32(placeholder) + "WAVE" + fmt + "data" + U32(placeholder) + pcm.bytes + "x";
        std::string path = folder.File("piped.wav");
        Write(path, bytes);
        CWaveAudioFile reader;
        ASSERT_TRUE(reader.Open(path.c_str())) << placeholder;
        // 401 bytes follow the data header; the stray one makes no whole 4-byte frame and is
        // dropped, leaving 100 frames.
        EXPECT_EQ(reader.GetDataSize(), 400u);
        EXPECT_EQ(ReadAll(reader, -2, 1000), pcm.bytes);
        reader.Close();
    }
}

TEST(WaveReaderTest, ASeekNeverRunsPastTheDataIntoTheNextChunk) {
    TempFolder folder;
    Pcm pcm = Noise(1, 16, 8000, 800);  // 1600 bytes, 100 ms
    std::string path = folder.File("tail.wav");
    Write(path, Riff("WAVE", Chunk("fmt ", FmtPayload(1, 16, 8000)) + Chunk("data", pcm.bytes) +
                                 Chunk("LIST", std::string(4000, 'L'))));
    CWaveAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    // 8000 Hz at 2 bytes is 16 bytes a millisecond, so 90 ms is offset 1440 and 160 bytes remain.
    // More is asked for, and the LIST bytes must not fill the rest.
    EXPECT_EQ(ReadAll(reader, 90, 4000), pcm.bytes.substr(1440));
    EXPECT_EQ(ReadAll(reader, -1, 4000), "");
    EXPECT_EQ(ReadAll(reader, 100, 4000), "");
    // Past the end nothing comes, also when less is asked for than the next chunk holds.
    for (const unsigned long request : {4000ul, 400ul, 2ul}) {
        // 150 ms would be offset 2400, inside the LIST chunk, so a seek checked against the file
        // size alone would return its bytes.
        EXPECT_EQ(ReadAll(reader, 150, request), "") << request;
        EXPECT_EQ(ReadAll(reader, -1, request), "") << request;
    }
    reader.Close();
}

TEST(ReaderTest, OnlyRegularFilesAreOpened) {
    TempFolder folder;
    const std::string pipe = folder.File("pipe");
    // Opening a pipe that has no writer normally blocks, and /dev/zero never ends, so the readers
    // must reject these before trying to parse them.
    ASSERT_TRUE(testsupport::MakeNamedPipe(pipe));
    CWaveAudioFile wave;
    COggAudioFile ogg;
    for (CTIAudioFile* reader :
         {static_cast<CTIAudioFile*>(&wave), static_cast<CTIAudioFile*>(&ogg)})
        for (const std::string& path : {pipe, folder.Path(), std::string("/dev/zero")}) {
            EXPECT_FALSE(reader->Open(path.c_str())) << path;
            EXPECT_EQ(reader->GetFormat(), nullptr);
            EXPECT_TRUE(reader->Close());
        }
}

// What a reference decode of the Ogg file gives, as bytes.
std::string DecodedOggBytes(const std::string& path) {
    // The samples come back as 16-bit integers, so the byte count is twice their number, in the
    // host's byte order.
    std::vector<std::int16_t> decoded = DecodeOgg(path);
    return std::string(reinterpret_cast<const char*>(decoded.data()), decoded.size() * 2);
}

class OggReaderTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(OggReaderTest, DescribesTheStream) {
    std::string stereo = folder.File("s.ogg");
    Write(stereo, MakeOgg(2, 44100, 2.5));
    COggAudioFile reader;
    ASSERT_TRUE(reader.Open(stereo.c_str()));
    const WAVEFORMATEX* f = reader.GetFormat();
    EXPECT_EQ(f->wFormatTag, 1);
    EXPECT_EQ(f->nChannels, 2);
    EXPECT_EQ(f->nSamplesPerSec, 44100u);
    EXPECT_EQ(f->wBitsPerSample, 16);
    EXPECT_EQ(f->nBlockAlign, 4);
    EXPECT_EQ(f->nAvgBytesPerSec, 176400u);
    EXPECT_EQ(reader.GetDataSize(), 441000u);
    EXPECT_EQ(reader.GetLengthMs(), 2500u);
    reader.Close();

    std::string mono = folder.File("m.ogg");
    Write(mono, MakeOgg(1, 22050, 0.5));
    // The same reader is opened again after Close, so the format of the stereo stream must give
    // way to the new one.
    ASSERT_TRUE(reader.Open(mono.c_str()));
    EXPECT_EQ(reader.GetFormat()->nBlockAlign, 2);
    EXPECT_EQ(reader.GetFormat()->nAvgBytesPerSec, 44100u);
    reader.Close();
}

TEST_F(OggReaderTest, ReadsRestartsAndReportsTheEnd) {
    std::string path = folder.File("r.ogg");
    Write(path, MakeOgg(2, 44100, 0.3));
    const std::string expected = DecodedOggBytes(path);
    COggAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    ASSERT_EQ(reader.GetDataSize(), expected.size());

    std::string first = ReadAll(reader, -2, 1000);
    EXPECT_EQ(first, expected.substr(0, 1000));
    // The whole stream is about 52920 bytes, so 1 MiB cannot be filled. The Ogg reader then
    // answers false although it delivered the rest, whereas the WAV reader answers true.
    unsigned long bytes = 1 << 20;
    std::string rest(bytes, '\0');
    EXPECT_FALSE(reader.Read(-1, rest.data(), &bytes));  // more asked than remains
    EXPECT_EQ(first + rest.substr(0, bytes), expected);
    EXPECT_EQ(ReadAll(reader, -2, 400), expected.substr(0, 400));  // from the start again
    // 100 ms at 176400 bytes a second is offset 17640.
    EXPECT_EQ(ReadAll(reader, 100, 400), expected.substr(17640, 400));
    // Past the end: nothing, not the audio after the previous read.
    ReadAll(reader, -2, 400);
    EXPECT_EQ(ReadAll(reader, 5000, 400), "");
    reader.Close();
}

TEST_F(OggReaderTest, ReadsOfSplitFramesOfSixChannelsJoinUp) {
    std::string path = folder.File("six.ogg");
    Write(path, MakeOgg(6, 22050, 0.2));
    const std::string expected = DecodedOggBytes(path);
    COggAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    ASSERT_EQ(reader.GetFormat()->nBlockAlign, 12);
    // Reads of 1000, 7 and 5 bytes (none a whole number of 12-byte frames) in turn.
    std::string all;
    // 1000 bytes are 83 frames and 4 bytes, the next 7 reach 11 bytes into the split frame, and 5
    // more end 4 bytes into the one after, so the reader must keep the rest of a split frame for
    // the next call.
    const unsigned long sizes[] = {1000, 7, 5};
    for (int i = 0; all.size() < expected.size(); ++i) {
        const unsigned long size = sizes[i % 3];
        std::string part(size, '\0');
        unsigned long bytes = size;
        const bool filled = reader.Read(i == 0 ? -2 : -1, part.data(), &bytes);
        all += part.substr(0, bytes);
        // Only the read that reaches the end may come up short, so earlier ones must be filled.
        if (all.size() < expected.size()) {
            ASSERT_TRUE(filled) << "read " << i;
            ASSERT_EQ(bytes, size) << "read " << i;
        }
        // Ends the loop if the reader stops early; the comparison below then fails instead of the
        // test hanging.
        if (bytes == 0) break;
    }
    EXPECT_EQ(all, expected);
}

TEST_F(OggReaderTest, JunkAfterTheLastPageIsIgnoredQuickly) {
    std::string path = folder.File("junk.ogg");
    std::string good = MakeOgg(2, 22050, 0.3);
    Write(path, good);
    // Decoded before the zeros are added, so the expected audio does not depend on how the junk is
    // handled.
    const std::string expected = DecodedOggBytes(path);
    // An interrupted copy: 64 MiB of zeros after the last page.
    {
        std::FILE* f = std::fopen(path.c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::vector<char> zeros(1 << 20, 0);
        for (int i = 0; i < 64; ++i) std::fwrite(zeros.data(), 1, zeros.size(), f);
        std::fclose(f);
    }
    // The work of the open (CPU time), which a busy machine does not stretch as it does the
    // time on the clock.
    const std::clock_t start = std::clock();
    COggAudioFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 4.0);  // a search back through the zeros takes many times longer
    EXPECT_EQ(reader.GetDataSize(), expected.size());
    EXPECT_EQ(ReadAll(reader, -2, 1 << 20), expected);
    reader.Close();
}

TEST_F(OggReaderTest, AnyTailAfterTheLastWholePageIsIgnored) {
    std::string path = folder.File("tail.ogg");
    const std::string good = MakeOgg(2, 22050, 0.4);
    Write(path, good);
    const std::string expected = DecodedOggBytes(path);
    // Ogg pages begin with OggS, so the last match is where the last page starts.
    const std::size_t lastPage = good.rfind("OggS");
    // Capture patterns that start no page, more of them than a search from the back checks.
    const std::string falseCapture = std::string("OggS") + '\0' + '\x04' + "junkjunk";
    std::string falseCaptures;
    while (falseCaptures.size() < 16384) falseCaptures += falseCapture;
    struct Case {
        const char* what;
        std::string tail;
    } cases[] = {
        {"nothing", ""},
        {"zeros", std::string(300000, '\0')},
        {"text", std::string(100000, 'x')},
        {"half of the last page again", good.substr(lastPage, (good.size() - lastPage) / 2)},
        {"the last page again with one byte changed",
         good.substr(lastPage, good.size() - lastPage - 1) + "?"},
        {"false capture patterns", falseCaptures},
    };
    for (const Case& c : cases) {
        Write(path, good + c.tail);
        COggAudioFile reader;
        ASSERT_TRUE(reader.Open(path.c_str())) << c.what;
        EXPECT_EQ(reader.GetDataSize(), expected.size()) << c.what;
        EXPECT_EQ(ReadAll(reader, -2, 1 << 20), expected) << c.what;
        reader.Close();
    }
}

TEST_F(OggReaderTest, BrokenFilesFailOrDecodeWithoutFault) {
    std::string good = MakeOgg(1, 22050, 1.0);
    std::string badCapture = good;
    badCapture[0] = 'X';
    std::string badHeaderCrc = good;
    // Byte 30 lies in the first packet, behind the 27-byte page header and a one-byte segment
    // table, so the page checksum no longer matches.
    badHeaderCrc[30] ^= 0x55;
    struct Case {
        const char* what;
        std::string bytes;
    } failing[] = {
        {"empty", ""},
        {"not Ogg", std::string(4096, 'z')},
        {"truncated headers", good.substr(0, 80)},
        {"bad capture pattern", badCapture},
        {"corrupt header page", badHeaderCrc},
    };
    for (const Case& c : failing) {
        std::string path = folder.File("bad.ogg");
        Write(path, c.bytes);
        COggAudioFile reader;
        EXPECT_FALSE(reader.Open(path.c_str())) << c.what;
        EXPECT_EQ(reader.GetFormat(), nullptr);
        EXPECT_EQ(reader.GetDataSize(), 0u);
        EXPECT_TRUE(reader.Close());
    }
    // Damage after the headers: whatever opens decodes to its end without running away.
    for (std::size_t cut : {good.size() / 2, good.size() - 7}) {
        std::string damaged = good;
        for (std::size_t i = cut; i < cut + 5 && i < damaged.size(); ++i) damaged[i] ^= 0xA5;
        std::string path = folder.File("damaged.ogg");
        Write(path, damaged);
        COggAudioFile reader;
        // Either answer is allowed for damaged audio; only a file that opens must also give whole
        // 16-bit samples within the room offered.
        if (!reader.Open(path.c_str())) continue;
        std::string all = ReadAll(reader, -2, 1 << 20);
        EXPECT_LE(all.size(), 1u << 20);
        EXPECT_EQ(all.size() % 2, 0u);
        reader.Close();
    }
}

// A WAV reader with a tag that CreateInstance copies, so a test can tell which registered
// prototype a new reader was made from.
class CountingReader : public CWaveAudioFile {
public:
    explicit CountingReader(int tag) : tag(tag) {}
    CTIAudioFile* CreateInstance() override { return new CountingReader(tag); }
    int tag;
};

TEST(RegistryTest, RegistersReplacesAndRefusesTheFiftyFirst) {
    CAudioFormatRegistry registry;
    EXPECT_EQ(registry.CreateReader("wav"), nullptr);  // empty
    CountingReader first(1), second(2);
    EXPECT_TRUE(registry.Register("wav", first));
    EXPECT_TRUE(registry.Register("wav", second));
    // CreateReader hands over a new object that the caller must delete, hence the unique_ptr. The
    // tag 2 shows that the second registration replaced the first, and WAV matches wav.
    std::unique_ptr<CTIAudioFile> made(registry.CreateReader("WAV"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CountingReader*>(made.get())->tag, 2);
    // The whole extension must match; a shorter or a longer one finds nothing.
    EXPECT_EQ(registry.CreateReader("wa"), nullptr);
    EXPECT_EQ(registry.CreateReader("wavx"), nullptr);

    // With wav these 49 make 50 entries, which fills the registry. A new name is then refused, but
    // E7 still succeeds because it replaces e7 without taking a new place.
    for (int i = 1; i < 50; ++i)
        EXPECT_TRUE(registry.Register(("e" + std::to_string(i)).c_str(), first));
    EXPECT_FALSE(registry.Register("e50", first));
    EXPECT_TRUE(registry.Register("E7", second));
    std::unique_ptr<CTIAudioFile> seventh(registry.CreateReader("e7"));
    EXPECT_EQ(static_cast<CountingReader*>(seventh.get())->tag, 2);
    EXPECT_FALSE(registry.Register(nullptr, first));
    EXPECT_EQ(registry.CreateReader(nullptr), nullptr);
}

}  // namespace
