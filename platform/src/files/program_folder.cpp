#include "platform/program_folder.h"

#include <limits.h>
#include <unistd.h>

#include <string>

namespace platform {

bool EnterProgramFolder() {
    std::string program(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= program.size()) return false;
    program.resize(static_cast<std::size_t>(length));
    // The kernel gives the real path, links resolved; a replaced program file only gets
    // " (deleted)" after its name, so its folder is still right.
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
    return chdir(folder.c_str()) == 0;
}

}  // namespace platform
