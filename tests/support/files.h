// Files for tests: temporary folders, whole-file reads, code page 932 texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The generated asset folders of the run folder, linked into `folder` so a whole-program run
// there finds them. False when the run folder lacks one.
bool LinkAssetFolders(const std::string& runFolder, const TempFolder& folder);

// The program and the shared libraries of the run folder placed in `folder`, so that a run of
// `folder`/Corvalt has `folder` as its own folder: the program as a hard link (or a copy), since
// it works in the folder that really holds it, the libraries as links. False when one fails.
bool PlaceProgram(const std::string& runFolder, const TempFolder& folder);

std::string ReadFile(const std::string& path);
// A picture of 0xAARRGGBB pixels, row by row, as a binary PPM for people to look at.
std::string PpmImage(const std::vector<std::uint32_t>& pixels, int width, int height);
// The headless host's last presented picture, written as a PPM at `path`.
void WriteLastFrame(const std::string& path);
// A named pipe with no writer at `path`: a reader that opened it would wait for ever.
bool MakeNamedPipe(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// UTF-8 text as code page 932 bytes, as the program's literals are.
std::string Cp932(const std::string& utf8);
// Lines joined with CR LF after each, the way the log writes them, in code page 932.
std::string LogText(const std::vector<std::string>& utf8Lines);

}  // namespace testsupport
