// A chain of small courses in place of the compiled stages 1..10, taken in turn, each ending
// at a goal; stage 10's goal leads on into the real ending stage as the final boss would. The
// program's working folder is a temporary one for as long as the fixture lives.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "game/stage.h"
#include "gtest/gtest.h"
#include "program_run.h"
#include "recording.h"
#include "stage_sources.h"
#include "support/files.h"

namespace stagerun {

inline StageSources ChainSources() {
    static const char* const kLinks[] = {"chain_gap.stage", "chain_step.stage",
                                         "chain_ledge.stage"};
    StageSources sources;
    for (std::uint16_t stage = 1; stage <= kFinalStage; ++stage)
        sources.emplace_back(stage, std::string(CORVALT_TEST_DATA "/") + kLinks[(stage - 1) % 3]);
    return sources;
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [stage, path] : ChainSources()) {
            ASSERT_TRUE(links[stage - 1].Load(path, OBJECT_KINDS_HEADER)) << path;
            links[stage - 1].Install(stage);
        }
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());  // the program's log goes there
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        for (std::uint16_t stage = 1; stage <= kFinalStage; ++stage) SetStageSource(stage, nullptr);
    }

    std::array<LoadedStageSource, kFinalStage> links;
    testsupport::TempFolder folder;
    std::filesystem::path previous;
};

}  // namespace stagerun
