// A stage source file read at run time and put in place of a compiled stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage_data.h"

namespace stagerun {

class LoadedStageSource {
public:
    // Reads the source with the kind names of the game's kind list; false on any error
    // (reported on stderr).
    bool Load(const std::string& path, const std::string& kindsHeader);
    // Installs it as the level data of a stage 1..12 for this process.
    void Install(std::uint16_t stage) const;
    const StageData& Data() const { return data_; }

private:
    std::vector<std::uint16_t> block_;
    StageData data_{};
};

}  // namespace stagerun
