// The library's export list, gSound's constant initialisation and the program's link.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs nm and readelf on the built library and program and checks the text they print. Shell
// captures a command's output and Lines splits it. The first test compares the exported symbols
// with a fixed list, so an added or a lost export fails it. The second reads the program's dynamic
// section and symbols to see that the library is linked by name.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The exit status is dropped, so a command that fails shows up only through missing output.
    pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ExportsTest, TheLibraryExportsExactlyItsInterface) {
    std::set<std::string> names;
    std::map<std::string, char> kinds;
    for (const std::string& line : Lines(Shell("nm -D --defined-only -C '" MURMEX_LIBRARY "'"))) {
        // "address type name"
        std::size_t first = line.find(' ');
        ASSERT_NE(first, std::string::npos) << line;
        // In "0000000000001139 T Murmex_Play" the first space is at 16, the type letter at 17 and
        // the name at 19, hence the 3.
        std::string name = line.substr(first + 3);
        // A set, because a constructor can be exported as two symbols that demangle to the same
        // name.
        names.insert(name);
        kinds[name] = line[first + 1];
    }
    const std::set<std::string> expected = {
        "CMurmex::CMurmex()",
        "CMurmex::operator=(CMurmex const&)",
        "CMurmex::Initialize(bool)",
        "CMurmex::Deinitialize()",
        "CMurmex::Load(int, char const*, bool, char const*)",
        "CMurmex::Unload(int)",
        "CMurmex::Play(int, bool)",
        "CMurmex::Stop(int)",
        "CMurmex::StopAll()",
        "CMurmex::Pause(int)",
        "CMurmex::Resume(int)",
        "CMurmex::PauseAll()",
        "CMurmex::ResumeAll()",
        "CMurmex::CtrlVolume(int, int)",
        "CMurmex::CtrlPan(int, int)",
        "CMurmex::GetVolume(int)",
        "CMurmex::GetPan(int)",
        "CMurmex::SetFrequency(int, int)",
        "CMurmex::GetFrequency(int)",
        "CMurmex::GetPlayingTimeByMSec(int)",
        "CMurmex::SeekToTime(int, unsigned long)",
        "CMurmex::RegisterAudioFormat(char const*, CTIAudioFile&)",
        "CMurmex::GetAudioName(int)",
        "CMurmex::CallByFrame()",
        "gSound",
        "Murmex_Initialize",
        "Murmex_Deinitialize",
        "Murmex_Load",
        "Murmex_Load_UsePlugin",
        "Murmex_Unload",
        "Murmex_Play",
        "Murmex_Stop",
        "Murmex_StopAll",
        "Murmex_Pause",
        "Murmex_Resume",
        "Murmex_PauseAll",
        "Murmex_ResumeAll",
        "Murmex_CtrlVolume",
        "Murmex_CtrlPan",
        "Murmex_GetVolume",
        "Murmex_GetPan",
        "Murmex_SetFrequency",
        "Murmex_GetFrequency",
        "Murmex_GetPlayingTimeByMSec",
        "Murmex_SeekToTime",
        "Murmex_RegisterAudioFormat",
        "Murmex_GetAudioName",
        "Murmex_CallByFrame",
    };
    // 24 class members, gSound and 23 plain functions. A name listed twice would be merged by the
    // set and show up here.
    EXPECT_EQ(expected.size(), 48u);
    EXPECT_EQ(names, expected);
    // gSound is data, zero in the file image: nothing has to run before it can be used.
    EXPECT_EQ(kinds["gSound"], 'B');
    EXPECT_EQ(kinds["Murmex_Play"], 'T');
#ifndef __SANITIZE_ADDRESS__  // the sanitizer adds load-time constructors of its own
    // Without -D, nm reads the full symbol table; the start-up function is local and would not
    // appear among the exports.
    std::string all = Shell("nm -C '" MURMEX_LIBRARY "'");
    EXPECT_EQ(all.find("__static_initialization_and_destruction"), std::string::npos)
        << "gSound or the registry needs a constructor at load time";
#endif
}

TEST(ExportsTest, TheProgramLinksTheLibraryByName) {
    const std::string program = CORVALT_PROGRAM;
    if (program.empty() || !std::filesystem::exists(program))
        GTEST_SKIP() << "the program is not built in this tree";
    std::string dynamic = Shell("readelf -d '" + program + "'");
    EXPECT_NE(dynamic.find("Shared library: [libMurmex.so]"), std::string::npos) << dynamic;
    // $ORIGIN lets the loader look for the library relative to the program's own directory, and
    // NOW makes it resolve all symbols at start, so a missing export shows at once.
    EXPECT_NE(dynamic.find("$ORIGIN"), std::string::npos) << dynamic;
    EXPECT_NE(dynamic.find("NOW"), std::string::npos) << dynamic;
    std::string imports = Shell("nm -D --undefined-only -C '" + program + "'");
    EXPECT_NE(imports.find("gSound"), std::string::npos);
    EXPECT_EQ(Shell("nm -D -C '" + program + "' | grep -c dlopen"), "0\n");
}

}  // namespace
