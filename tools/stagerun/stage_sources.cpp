/*
 * Builds level data from a stage source file and registers it for a stage. data_ points into
 * block_, and Install passes data_'s address, so the object must stay in place while that pointer
 * is in use.
 */
#include "stage_sources.h"

#include "game/stage.h"
#include "stage_source.h"

namespace stagerun {

bool LoadedStageSource::Load(const std::string& path, const std::string& kindsHeader) {
    stagesource::Failure failure;
    const auto kinds = stagesource::ReadKindNames(kindsHeader, failure);
    stagesource::Stage stage;
    // Returns before block_ and data_ change, so a failed load keeps the earlier stage.
    if (failure.failed || !stagesource::ReadStage(path, kinds, stage, failure)) return false;
    block_ = stagesource::LevelBlock(stage);
    data_ = {block_.data(), static_cast<std::uint32_t>(block_.size()),
             static_cast<std::uint16_t>(stage.width), static_cast<std::uint16_t>(stage.height)};
    return true;
}

void LoadedStageSource::Install(std::uint16_t stage) const {
    SetStageSource(stage, &data_);
}

}  // namespace stagerun
