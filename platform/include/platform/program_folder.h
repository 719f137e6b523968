// A program started from its icon runs in its own folder, where its assets are and where it
// keeps its files; started from anywhere else it does the same.
#pragma once

namespace platform {

// Makes the folder of the running program (/proc/self/exe) the working folder. False, with the
// working folder left as it was, when that folder cannot be found or entered.
bool EnterProgramFolder();

}  // namespace platform
