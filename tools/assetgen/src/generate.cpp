/*
 * Creates the output folders, then writes pictures, effects and music in that order, each behind
 * its own switch. The first step that fails ends the run, and files written before it stay in
 * place.
 */
#include "generate.h"

#include <filesystem>

#include "asset_list.h"
#include "bmp_writer.h"
#include "effects.h"
#include "music.h"
#include "painters.h"

namespace assetgen {

namespace {

bool WritePictures(const std::string& sourceDir, const std::string& outDir, std::string* error) {
    ArtSet art;
    if (!art.Load(sourceDir + "/art", error)) return false;
    // Fills `error` itself when a file cannot be written, so the callers below only have to pass
    // the false on.
    auto write = [&](const std::string& rel, const Image& img) {
        if (WriteBmp24(outDir + "/" + rel, img)) return true;
        *error = "cannot write " + outDir + "/" + rel;
        return false;
    };
    for (const SheetInfo& info : KeyedSheets())
        if (!write(info.file, PaintSheet(info.sheet, art))) return false;
    const std::pair<const char*, Backdrop> backdrops[] = {
        {"bg/b_grass.bmp", Backdrop::Grass},   {"bg/b_sea.bmp", Backdrop::Sea},
        {"bg/b_cave.bmp", Backdrop::Cave},     {"bg/b_aqua.bmp", Backdrop::Aqua},
        {"bg/b_forest.bmp", Backdrop::Forest}, {"bg/b_dark.bmp", Backdrop::Dark},
    };
    for (const auto& [file, which] : backdrops)
        if (!write(file, PaintBackdrop(which))) return false;
    return write("bg/b_mask.bmp", PaintMask());
}

}  // namespace

bool GenerateAll(const GenerateOptions& options, std::string* error) {
    std::error_code ec;
    // The writers open files with fopen, which does not create folders, so these must exist before
    // the first of them runs. A folder that is already there is not an error for
    // create_directories, so a run can be repeated into the same place.
    for (const char* dir : {"bg", "unit", "stage", "bgm", "se"}) {
        std::filesystem::create_directories(options.outDir + "/" + dir, ec);
        if (ec) {
            *error = "cannot create " + options.outDir + "/" + dir + ": " + ec.message();
            return false;
        }
    }
    if (options.pictures && !WritePictures(options.sourceDir, options.outDir, error)) return false;
    if (options.effects && !WriteEffects(options.outDir, error)) return false;
    if (options.music && !WriteMusic(options.sourceDir + "/music", options.outDir, error))
        return false;
    return true;
}

}  // namespace assetgen
