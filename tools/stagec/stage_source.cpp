/*
 * Reads a kind list and a stage's text, and packs the stage into the 16-bit words of a level
 * block. The map from ReadKindNames lets ReadStage take object kinds by name, and LevelBlock joins
 * what ReadStage put in the Stage. ReadStage goes line by line, and the current section decides
 * what a line means, so size and legend must come before the map, and the objects last before end.
 * Errors go through a shared Failure, whose flag stays set once raised.
 */
#include "stage_source.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace stagesource {
namespace {

// Takes digits only, so a sign, a space or a hex prefix fails. A number over the limit is still
// stored: "70000" with a limit of 65535 returns false but leaves 70000 in value.
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    if (text.empty() || text.size() > 10) return false;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    value = std::stoul(text);
    return value <= limit;
}

}  // namespace

void Failure::Report(const std::string& path, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
    failed = true;
}

// The kind names come from the game's own enumeration: lines "    KIND_NAME = number,".
std::map<std::string, std::uint16_t> ReadKindNames(const std::string& path, Failure& failure) {
    std::map<std::string, std::uint16_t> names;
    std::ifstream in(path);
    if (!in) {
        failure.Report(path, 0, "cannot open the kind list");
        return names;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, equals, number;
        // Words are split at white space, so "KIND_A = 5," is read, while "KIND_A=5," is skipped
        // like the enumeration's other lines.
        if (!(words >> name >> equals >> number) || equals != "=") continue;
        if (name.rfind("KIND_", 0) != 0 || name == "KIND_COUNT") continue;
        if (!number.empty() && number.back() == ',') number.pop_back();
        unsigned long value = 0;
        // A number that is not plain decimal, or is above 65535, drops the name without an error
        // here; a stage that uses the name then gets "unknown object kind".
        if (ParseNumber(number, 0xFFFF, value)) names[name] = static_cast<std::uint16_t>(value);
    }
    return names;
}

bool ReadStage(const std::string& path, const std::map<std::string, std::uint16_t>& kinds,
               Stage& stage, Failure& failure) {
    std::ifstream in(path);
    if (!in) {
        failure.Report(path, 0, "cannot open the stage source");
        return false;
    }
    stage.path = path;
    enum class Section { None, Legend, Map, Objects, End } section = Section::None;
    std::map<char, std::uint16_t> legend;
    std::string line;
    int number = 0;
    unsigned mapRows = 0;
    const bool okBefore = !failure.failed;
    while (std::getline(in, line)) {
        ++number;
        // With CRLF line ends the leftover '\r' would make each map row one character too wide.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Map rows are taken raw, before blank lines and comments are skipped, so either of those
        // between two rows is an error. The legend is looked up at once, so entries that come
        // after the map cannot help it.
        if (section == Section::Map) {
            if (line.size() != stage.width) {
                failure.Report(path, number,
                               "map row of " + std::to_string(line.size()) +
                                   " characters, expected " + std::to_string(stage.width));
                return false;
            }
            for (char ch : line) {
                auto it = legend.find(ch);
                if (it == legend.end()) {
                    failure.Report(path, number,
                                   std::string("character '") + ch + "' is not in the legend");
                    return false;
                }
                stage.map.push_back(it->second);
            }
            // The row count alone ends the map; it has no closing word.
            if (++mapRows == stage.height) section = Section::None;
            continue;
        }
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == ';') continue;
        // Only one-character words are entries, so a longer word such as map falls through to the
        // keywords below and leaves the section. A bad entry is reported and reading goes on, so
        // one run can list several errors.
        if (section == Section::Legend && first.size() == 1) {
            std::string value;
            unsigned long v = 0;
            if (!(words >> value) || !ParseNumber(value, 0xFFFF, v)) {
                failure.Report(path, number, "legend entry needs a tile value 0..65535");
                continue;
            }
            // A character given twice keeps its last value.
            legend[first[0]] = static_cast<std::uint16_t>(v);
            continue;
        }
        // Any first word but end is taken as an object kind, by name or by number, so no other
        // section can follow the objects.
        if (section == Section::Objects && first != "end") {
            std::string row, col;
            unsigned long r = 0, c = 0, kind = 0;
            auto named = kinds.find(first);
            if (named != kinds.end()) {
                kind = named->second;
            } else if (!ParseNumber(first, 0xFFFF, kind)) {
                failure.Report(path, number, "unknown object kind " + first);
                continue;
            }
            if (!(words >> row >> col) || !ParseNumber(row, 0xFFFF, r) ||
                !ParseNumber(col, 0xFFFF, c)) {
                failure.Report(path, number, "object needs a row and a column");
                continue;
            }
            stage.objects.insert(stage.objects.end(),
                                 {static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(r),
                                  static_cast<std::uint16_t>(c)});
            continue;
        }
        if (first == "size") {
            std::string w, h;
            unsigned long wv = 0, hv = 0;
            if (!(words >> w >> h) || !ParseNumber(w, 0xFFFF, wv) || !ParseNumber(h, 0xFFFF, hv) ||
                wv == 0 || hv == 0) {
                failure.Report(path, number, "size needs a width and a height");
                return false;
            }
            stage.width = static_cast<unsigned>(wv);
            stage.height = static_cast<unsigned>(hv);
        } else if (first == "legend") {
            section = Section::Legend;
        } else if (first == "map") {
            if (stage.width == 0) {
                failure.Report(path, number, "map before size");
                return false;
            }
            section = Section::Map;
        } else if (first == "objects") {
            section = Section::Objects;
        } else if (first == "end") {
            section = Section::End;
            break;
        } else {
            failure.Report(path, number, "unexpected line: " + line);
        }
    }
    if (section != Section::End) failure.Report(path, number, "missing end");
    // Also catches a file that gives a size but has no map, or stops partway through it.
    if (mapRows != stage.height) {
        failure.Report(path, number,
                       "map has " + std::to_string(mapRows) + " rows, expected " +
                           std::to_string(stage.height));
    }
    // LevelBlock stores the count in one 16-bit word, so 65535 objects is the most it can hold.
    if (stage.objects.size() / 3 > 0xFFFF) failure.Report(path, number, "too many objects");
    // An error reported before this call makes the result false too, even when this stage read
    // without one.
    return okBefore && !failure.failed;
}

// A 2 x 2 map with one object gives 4 + 4 + 3 = 11 words: 1, 0, 0, 0, the four tiles row by row,
// then kind, row and column.
std::vector<std::uint16_t> LevelBlock(const Stage& stage) {
    std::vector<std::uint16_t> block = {static_cast<std::uint16_t>(stage.objects.size() / 3), 0, 0,
                                        0};
    block.insert(block.end(), stage.map.begin(), stage.map.end());
    block.insert(block.end(), stage.objects.begin(), stage.objects.end());
    return block;
}

}  // namespace stagesource
