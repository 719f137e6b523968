// A recording played through the whole program in a child process, in a folder that holds
// the generated assets, with stage sources in place of compiled stages where asked.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace stagerun {

using StageSources = std::vector<std::pair<std::uint16_t, std::string>>;

struct ProgramRun {
    bool exited = false;   // the program ended by itself within its time
    bool cleared = false;  // the recording did what it says
    std::uint32_t frame = 0;
    // A run from the title: the stages it reached in order, the ending stage included.
    std::vector<std::uint16_t> stages;
    // The run timer's highest value seen at the end of a frame.
    std::uint32_t longestRunTime = 0;
    std::string report;  // as the child wrote it, for failure messages
};

// Plays the recording in `folder`; once it is done the program goes back to the title and
// ends, writing its settings and records files there.
ProgramRun PlayInProgram(const testsupport::TempFolder& folder, const std::string& recordingPath,
                         const StageSources& sources);

}  // namespace stagerun
