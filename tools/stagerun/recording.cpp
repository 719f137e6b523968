/*
 * Turns the text of a recorded run into one Buttons per frame and back. Reading takes each line by
 * itself, checks it in full and only then appends its frames; the first bad line ends it, leaving
 * in the recording what was read so far. Writing merges equal neighbouring frames and puts the
 * letters in a fixed order, so comments and the original line splits do not survive a round trip.
 */
#include "recording.h"

#include <sstream>

namespace stagerun {
namespace {

// A frame count no real run comes near; larger counts are refused as damage.
constexpr unsigned long kMaxFrames = 1000000;

bool ParseButtons(const std::string& text, Buttons& buttons) {
    buttons = Buttons{};
    if (text == "-") return true;
    for (char ch : text) {
        bool* button = ch == 'L'   ? &buttons.left
                       : ch == 'R' ? &buttons.right
                       : ch == 'U' ? &buttons.up
                       : ch == 'D' ? &buttons.down
                       : ch == 'A' ? &buttons.a
                       : ch == 'B' ? &buttons.b
                                   : nullptr;
        // An unknown letter or one given twice is refused, so "LL" fails.
        if (button == nullptr || *button) return false;
        *button = true;
    }
    return !text.empty();
}

bool ParseCount(const std::string& text, unsigned long limit, unsigned long& value) {
    // Seven digits at most keep std::stoul from overflowing or throwing.
    if (text.empty() || text.size() > 7) return false;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
    }
    value = std::stoul(text);
    return value >= 1 && value <= limit;
}

}  // namespace

std::string ButtonsText(const Buttons& b) {
    std::string text;
    if (b.left) text += 'L';
    if (b.right) text += 'R';
    if (b.up) text += 'U';
    if (b.down) text += 'D';
    if (b.a) text += 'A';
    if (b.b) text += 'B';
    return text.empty() ? "-" : text;
}

bool ParseRecording(const std::string& text, Recording& recording, std::string& error) {
    recording = Recording{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first, second, extra;
        if (!(words >> first) || first[0] == ';') continue;
        // True only for exactly two words on the line.
        const bool pair = static_cast<bool>(words >> second) && !(words >> extra);
        unsigned long value = 0;
        Buttons buttons;
        // A bad stage number falls through to the error below, as "stage" is no count either. A
        // later stage line replaces an earlier one.
        if (first == "stage" && pair && ParseCount(second, 12, value)) {
            recording.stage = static_cast<std::uint16_t>(value);
        } else if (pair && ParseCount(first, kMaxFrames, value) && ParseButtons(second, buttons) &&
                   recording.frames.size() + value <= kMaxFrames) {
            recording.frames.insert(recording.frames.end(), value, buttons);
        } else {
            error = "line " + std::to_string(number) + ": not a stage or a run of buttons";
            return false;
        }
    }
    // ParseCount refuses 0, so 0 here means no stage line was met.
    if (recording.stage == 0) {
        error = "no stage line";
        return false;
    }
    return true;
}

std::string FormatRecording(const Recording& recording) {
    std::string out = "stage " + std::to_string(recording.stage) + "\n";
    for (std::size_t i = 0; i < recording.frames.size();) {
        std::size_t end = i;
        while (end < recording.frames.size() && recording.frames[end] == recording.frames[i]) ++end;
        // Frames L, L, none give "2 L" and then "1 -".
        out += std::to_string(end - i) + " " + ButtonsText(recording.frames[i]) + "\n";
        i = end;
    }
    return out;
}

}  // namespace stagerun
