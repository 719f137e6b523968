/*
 * Builds the disk surroundings that a program run needs in a test, and turns files, pictures and
 * text into bytes that can be compared. A temporary folder is made first, then filled with links
 * to the assets and, where the run must have a folder of its own, with the program and its
 * libraries. The helpers that fill a folder return false on failure, while failing to make the
 * folder or to convert text throws.
 */
#include "support/files.h"

#include <iconv.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/testing.h"

namespace testsupport {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X in place, so the template has to be a writable string and path_
    // is taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvalt-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing, which from a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool LinkAssetFolders(const std::string& runFolder, const TempFolder& folder) {
    for (const char* assets : {"bg", "unit", "stage", "bgm", "se"}) {
        const std::filesystem::path from = std::filesystem::path(runFolder) / assets;
        if (!std::filesystem::is_directory(from)) return false;
        std::error_code error;
        std::filesystem::create_directory_symlink(from, folder.File(assets), error);
        if (error) return false;
    }
    return true;
}

bool PlaceProgram(const std::string& runFolder, const TempFolder& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::path(runFolder) / "Corvalt";
    fs::create_hard_link(program, folder.File("Corvalt"), error);
    // A hard link cannot cross file systems; the copy covers that case.
    if (error && !fs::copy_file(program, folder.File("Corvalt"), error)) return false;
    bool libraries = false;
    for (const auto& entry : fs::directory_iterator(runFolder, error)) {
        // Only the last suffix counts: libx.so is linked, while libx.so.1 has the extension .1 and
        // is skipped.
        if (entry.path().extension() != ".so") continue;
        fs::create_symlink(entry.path(), folder.File(entry.path().filename().string()), error);
        if (error) return false;
        libraries = true;
    }
    return libraries;
}

bool MakeNamedPipe(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A missing file and an empty one both give an empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string PpmImage(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (std::uint32_t p : pixels) {
        out.push_back(static_cast<char>((p >> 16) & 0xFF));
        out.push_back(static_cast<char>((p >> 8) & 0xFF));
        out.push_back(static_cast<char>(p & 0xFF));
    }
    return out;
}

void WriteLastFrame(const std::string& path) {
    namespace testing_api = platform::testing;
    WriteFile(path, PpmImage(testing_api::LastFrame(), testing_api::LastFrameWidth(),
                             testing_api::LastFrameHeight()));
}

std::string Cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == (iconv_t)-1) throw std::runtime_error("no CP932 converter");
    // One kana of three UTF-8 bytes takes two in CP932: the buffer starts at 10, iconv leaves 8
    // unused, and the resize keeps 2.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == (size_t)-1) throw std::runtime_error("text does not convert to CP932");
    out.resize(out.size() - outLeft);
    return out;
}

std::string LogText(const std::vector<std::string>& utf8Lines) {
    std::string text;
    for (const auto& line : utf8Lines) text += Cp932(line) + "\r\n";
    return text;
}

}  // namespace testsupport
