// The test course installed as stage 1, and the program's working folder a temporary one, for
// as long as the fixture lives.
#pragma once

#include <filesystem>

#include "game/stage.h"
#include "gtest/gtest.h"
#include "stage_sources.h"
#include "support/files.h"

namespace stagerun {

class CourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(course.Load(CORVALT_TEST_DATA "/course.stage", OBJECT_KINDS_HEADER));
        course.Install(1);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());  // the program's log goes there
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        SetStageSource(1, nullptr);
    }

    LoadedStageSource course;
    testsupport::TempFolder folder;
    std::filesystem::path previous;
};

}  // namespace stagerun
