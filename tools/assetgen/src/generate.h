// Writes the whole sample asset set into a run folder.
#pragma once

#include <string>

namespace assetgen {

struct GenerateOptions {
    std::string sourceDir;  // tools/assetgen: holds art/ and music/
    std::string outDir;     // the run folder
    bool pictures = true;
    bool effects = true;
    bool music = true;
};

bool GenerateAll(const GenerateOptions& options, std::string* error);

}  // namespace assetgen
