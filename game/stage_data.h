// The constant level data of the stages, compiled from the stage sources in game/stages/.
#pragma once

#include <cstdint>

constexpr std::uint16_t STAGE_COUNT = 12;

// Words of a level-data block: the object count, three zero words, the map row by row
// (width x height tile values), then three words (kind, row, column) per object.
constexpr std::uint32_t STAGE_HEADER_WORDS = 4;
constexpr std::uint32_t STAGE_OBJECT_WORDS = 3;

struct StageObjectEntry {
    std::uint16_t kind;
    std::uint16_t row;
    std::uint16_t col;
};

// One stage's level-data block and its map size.
struct StageData {
    const std::uint16_t* block;
    std::uint32_t blockWords;
    std::uint16_t width;
    std::uint16_t height;
};

// Stages 1..12 at index 0..11.
extern const StageData g_StageSources[STAGE_COUNT];

// Views into a block; the caller keeps to a block whose size matches its map and count.
inline std::uint16_t StageObjectCount(const StageData& data) {
    return data.block[0];
}
inline const std::uint16_t* StageMap(const StageData& data) {
    return data.block + STAGE_HEADER_WORDS;
}
inline StageObjectEntry StageObjectAt(const StageData& data, std::uint32_t index) {
    const std::uint16_t* entry = data.block + STAGE_HEADER_WORDS +
                                 static_cast<std::uint32_t>(data.width) * data.height +
                                 index * STAGE_OBJECT_WORDS;
    return {entry[0], entry[1], entry[2]};
}
// Whether the block holds exactly its header, its map and the objects it counts.
inline bool StageBlockComplete(const StageData& data) {
    return data.block != nullptr && data.blockWords >= STAGE_HEADER_WORDS &&
           data.blockWords == STAGE_HEADER_WORDS +
                                  static_cast<std::uint32_t>(data.width) * data.height +
                                  StageObjectCount(data) * STAGE_OBJECT_WORDS;
}
