/*
 * Holds the fixed tables of bitmap, effect and music files. Each function returns a reference to a
 * static list that is built on the first call and lives until the program exits, so callers may
 * keep the reference.
 */
#include "asset_list.h"

namespace assetgen {

const std::vector<BitmapFile>& BitmapFiles() {
    // The unkeyed entries are the 320x240 ones under bg; the stage and unit sheets are keyed.
    static const std::vector<BitmapFile> files = {
        {"stage/m_stage.bmp", 1024, 1024, true}, {"bg/b_grass.bmp", 320, 240, false},
        {"bg/b_sea.bmp", 320, 240, false},       {"bg/b_cave.bmp", 320, 240, false},
        {"bg/b_aqua.bmp", 320, 240, false},      {"bg/b_forest.bmp", 320, 240, false},
        {"bg/b_dark.bmp", 320, 240, false},      {"bg/b_mask.bmp", 320, 240, false},
        {"unit/u_logo.bmp", 256, 256, true},     {"unit/u_font.bmp", 256, 256, true},
        {"unit/u_unit01.bmp", 512, 512, true},
    };
    return files;
}

const std::vector<std::string>& EffectNames() {
    // Position is the sound id: "select" is 0, "jump" 2 and "goal" 29. Inserting a name in the
    // middle shifts each later id.
    static const std::vector<std::string> names = {
        "select",    "decide", "jump",     "swim", "weapon", "kunaiwall", "kunaijump", "wpnchange",
        "wndchange", "miss",   "damage",   "sumi", "hit1",   "hit2",      "beat",      "guard1",
        "guard2",    "smoke",  "migawari", "shot", "bomb",   "dash",      "clash",     "life1",
        "life2",     "life3",  "oneup",    "box",  "switch", "goal",
    };
    return names;
}

const std::vector<std::string>& MusicNames() {
    static const std::vector<std::string> names = {"grass",  "cave", "ship",     "aqua", "forest",
                                                   "castle", "race", "semiboss", "boss"};
    return names;
}

}  // namespace assetgen
