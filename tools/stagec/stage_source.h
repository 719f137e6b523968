// Reading the legible stage sources (see stagec.cpp for the format): the map and the object
// list of one stage, with the kind names taken from the game's own enumeration.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stagesource {

struct Stage {
    std::string path;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint16_t> objects;  // kind, row, column per object
};

// Collects the error lines ("path:line: message") on stderr.
class Failure {
public:
    bool failed = false;
    void Report(const std::string& path, int line, const std::string& message);
};

// The kind names from the lines "    KIND_NAME = number," of the kind list.
std::map<std::string, std::uint16_t> ReadKindNames(const std::string& path, Failure& failure);

bool ReadStage(const std::string& path, const std::map<std::string, std::uint16_t>& kinds,
               Stage& stage, Failure& failure);

// The level-data block of a stage as the game reads it: count, three zeros, map, objects.
std::vector<std::uint16_t> LevelBlock(const Stage& stage);

}  // namespace stagesource
