// A fixture for whole-program runs: a temporary run folder with the generated assets linked in.
// CORVALT_RUN_DIR comes from the test target (the build's run folder).
#pragma once

#include "gtest/gtest.h"
#include "support/files.h"

namespace testsupport {

class RunFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LinkAssetFolders(CORVALT_RUN_DIR, folder)) << CORVALT_RUN_DIR;
    }

    TempFolder folder;
};

}  // namespace testsupport
