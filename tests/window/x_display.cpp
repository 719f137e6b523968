/*
 * Starts a private Xvfb server as a child process and looks at its windows through command line
 * tools. The constructor learns the display number over a pipe, and Run then puts that number in
 * front of each command it hands to the shell. Viewable, Grab and FindWindows are built on Run and
 * parse what xwininfo and xwd print, with ParseXwd turning a raw dump into pixels. Check Ready()
 * first, since without a server the display name is empty.
 */
#include "x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

// Read by LeakSanitizer when this binary is built with it; SDL's video opens D-Bus here too.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer runtime finds this function by its unmangled name, hence the C linkage.
    return windowtest::kSystemLibraryLeaks;
}

namespace windowtest {

XDisplay::XDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe";
        return;
    }
    server_ = fork();
    if (server_ < 0) {
        why_ = "fork failed";
        return;
    }
    if (server_ == 0) {
        // The child needs only the write end. That descriptor stays open across exec, so its
        // number can be passed on the command line.
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string fd = std::to_string(fds[1]);
        // -displayfd: the server picks a free display and writes its number. -noreset: by
        // default the server resets whenever its last client leaves, and a reset drops every
        // connection still being set up; with the test's tools coming and going, the program's
        // own connection could be one, and SDL would then find no X display.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when execlp fails. The parent looks for status 127, and _exit skips the
        // exit handlers and stdio buffers copied from the parent by fork.
        _exit(127);
    }
    // With the parent's copy of the write end closed, read returns 0 once the server exits, so a
    // failed start ends the loop below early instead of using up the timeout.
    close(fds[1]);
    std::string number;
    // The limit of 120 seconds applies to each poll, not to the whole loop. Reading "99" and a
    // newline gives the name ":99".
    pollfd wait{fds[0], POLLIN, 0};
    char c;
    // A busy machine may take a while to start the server.
    while (poll(&wait, 1, 120'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_ && WIFEXITED(status) &&
            WEXITSTATUS(status) == 127)
            why_ = "Xvfb is not installed (scripts/setup installs it)";
        else
            why_ = "Xvfb did not start";
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        // Keeps the destructor from signalling or waiting for this process again.
        server_ = -1;
        return;
    }
    name_ = ":" + number;
}

XDisplay::~XDisplay() {
    // The guard matters: kill with a pid of -1 would signal every process this user may signal.
    // The wait afterwards reaps the child.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

std::string XDisplay::Run(const std::string& command, int* exitCode) const {
    // The shell applies the DISPLAY prefix to the first simple command only; in "a | b" it does
    // not reach b. Callers do their own quoting.
    std::string full = "DISPLAY=" + name_ + " " + command;
    std::FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) {
        if (exitCode) *exitCode = -1;
        return {};
    }
    // Output is gathered by byte count, so the zero bytes in an xwd dump survive. Reading to the
    // end before pclose keeps the command from blocking on a full pipe.
    std::string out;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
    int status = pclose(pipe);
    // A command ended by a signal has no exit status and is reported as -1, like a failed popen.
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

int Capture::Colours() const {
    return static_cast<int>(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size());
}

namespace {

// Reads four bytes, most significant first: 00 00 02 80 gives 640. The caller must make sure that
// at + 3 is inside the string.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

// Every check comes before the first write to capture, so a false result leaves it as it was.
// Empty output from a failed xwd stops at the header size check.
bool ParseXwd(const std::string& bytes, Capture& capture) {
    constexpr std::size_t kHeaderWords = 25, kColourBytes = 12;
    if (bytes.size() < kHeaderWords * 4) return false;
    std::uint32_t header[kHeaderWords];
    for (std::size_t i = 0; i < kHeaderWords; ++i) header[i] = Big32(bytes, i * 4);
    const std::uint32_t headerSize = header[0], width = header[4], height = header[5];
    const std::uint32_t byteOrder = header[7], bitsPerPixel = header[11];
    const std::uint32_t bytesPerLine = header[12], colours = header[19];
    // The 8192 limits are tested before width * 4 is computed, which keeps that product from
    // overflowing.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192 ||
        bytesPerLine < width * 4)
        return false;
    // Pixels follow the header and the colour table. A header size of 107 with 256 colours puts
    // them at 107 + 256 * 12 = 3179.
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * kColourBytes;
    if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return false;
    capture.width = static_cast<int>(width);
    capture.height = static_cast<int>(height);
    capture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine because they may be padded beyond width * 4.
            std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
            std::uint32_t value = Big32(bytes, at);
            // Bytes 33 22 11 00 are read as 0x33221100 and swapped to 0x00112233.
            if (byteOrder == 0)  // least significant byte first
                value = __builtin_bswap32(value);
            capture.pixels[static_cast<std::size_t>(y) * width + x] = value & 0x00FFFFFFu;
        }
    return true;
}

bool Viewable(const XDisplay& display, const std::string& id) {
    int code = -1;
    const std::string info = display.Run("xwininfo -id " + id + " 2>/dev/null", &code);
    return code == 0 && info.find("Map State: IsViewable") != std::string::npos;
}

Capture Grab(const XDisplay& display, const std::string& id) {
    Capture capture;
    if (!ParseXwd(display.Run("xwd -silent -id " + id + " 2>/dev/null"), capture)) return {};
    return capture;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is asked at least once, even with a zero limit, and a call in progress is
        // not cut short at the deadline.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<WindowInfo> FindWindows(const XDisplay& display, const std::string& name,
                                    bool withClass) {
    std::vector<WindowInfo> found;
    std::istringstream tree(display.Run("xwininfo -root -tree 2>/dev/null"));
    // The quotes and colon make the match exact: searching for "Test" does not find a window
    // called "Picture Test".
    const std::string quoted = "\"" + name + "\":";
    for (std::string line; std::getline(tree, line);) {
        std::size_t at = line.find(quoted);
        if (at == std::string::npos) continue;
        // xwininfo prints empty parentheses for a window without a class.
        bool hasClass = line.find("()", at) == std::string::npos;
        if (hasClass != withClass) continue;
        WindowInfo info;
        std::istringstream fields(line);
        fields >> info.id;
        // "... 640x480+200+150  +200+150"
        std::size_t geometry = line.rfind(')');
        // Geometry is read after the last closing parenthesis, so digits in the title or class
        // cannot be mistaken for it. Lines that do not yield all four numbers are dropped.
        if (geometry == std::string::npos) geometry = at + quoted.size();
        if (std::sscanf(line.c_str() + geometry + 1, " %dx%d+%d+%d", &info.width, &info.height,
                        &info.x, &info.y) == 4)
            found.push_back(info);
    }
    return found;
}

}  // namespace windowtest
