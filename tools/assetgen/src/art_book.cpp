/*
 * Parses text art files into named pictures and renders them as images. Load walks a file line by
 * line as a small state machine, filling one palette and one picture map that are shared by all
 * files loaded into the same book. Colours are looked up only in Render, through Colour, so
 * pictures stay as characters and can be recoloured on each call. A palette block must come before
 * the pictures that use it.
 */
#include "art_book.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

bool IsTransparent(char c) {
    return c == '.' || c == ' ';
}

// Takes exactly six digits in either case and leaves out alone on failure. "1A2B3C" becomes red
// 0x1A, green 0x2B, blue 0x3C.
bool ParseHexColour(const std::string& text, Rgb* out) {
    if (text.size() != 6) return false;
    unsigned value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return false;
        value = value * 16 + digit;
    }
    *out = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
    return true;
}

// Short rows are padded with transparent pixels to the longest one, so Render can index each row
// up to width.
Picture MakePicture(std::vector<std::string> rows) {
    Picture p;
    for (const auto& r : rows) p.width = std::max<int>(p.width, static_cast<int>(r.size()));
    for (auto& r : rows) r.resize(p.width, '.');
    p.height = static_cast<int>(rows.size());
    p.rows = std::move(rows);
    return p;
}

}  // namespace

// What was read before an error stays in the book, so a failed Load can leave it partly filled.
bool ArtBook::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open";
        return false;
    }
    enum class Mode { Top, Palette, Picture, Glyphs } mode = Mode::Top;
    std::string line, name, glyphChars;
    int glyphW = 0, glyphH = 0, lineNo = 0;
    std::vector<std::string> rows;
    auto fail = [&](const std::string& what) {
        *error = path + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Inside a picture or glyph block a blank line is a transparent row and '#' may be a
        // palette character, so neither is skipped there.
        if (mode != Mode::Picture && mode != Mode::Glyphs && (line.empty() || line[0] == '#'))
            continue;
        // Tested before the mode, so no picture can have a row that reads exactly "end".
        if (line == "end") {
            if (mode == Mode::Picture) {
                if (rows.empty()) return fail("empty picture " + name);
                pictures_[name] = MakePicture(rows);
            } else if (mode == Mode::Glyphs) {
                if (static_cast<int>(rows.size()) != glyphH) return fail("glyph rows != height");
                for (size_t i = 0; i < glyphChars.size(); ++i) {
                    std::vector<std::string> cell;
                    for (const auto& r : rows) {
                        // Cells are glyphW wide plus one separator column: with a width of 5 they
                        // start at 0, 6 and 12. The size check covers rows whose trailing blanks
                        // were trimmed, where substr would throw.
                        size_t start = i * (glyphW + 1);
                        cell.push_back(start < r.size() ? r.substr(start, glyphW) : "");
                    }
                    Picture p = MakePicture(cell);
                    // MakePicture takes the width from the longest row, which is too narrow when a
                    // cell's rows were cut short. Setting it back gives each glyph the same width.
                    p.width = glyphW;
                    for (auto& r : p.rows) r.resize(glyphW, '.');
                    pictures_[std::string("glyph:") + glyphChars[i]] = p;
                }
            }
            mode = Mode::Top;
            rows.clear();
            continue;
        }
        std::istringstream words(line);
        switch (mode) {
            case Mode::Top: {
                std::string keyword;
                words >> keyword;
                if (keyword == "palette") {
                    mode = Mode::Palette;
                } else if (keyword == "picture") {
                    if (!(words >> name)) return fail("picture without a name");
                    // Only "picture" blocks reject a repeated name; a repeated glyph replaces the
                    // earlier one.
                    if (pictures_.count(name)) return fail("picture defined twice: " + name);
                    mode = Mode::Picture;
                } else if (keyword == "glyphs") {
                    if (!(words >> glyphW >> glyphH >> glyphChars) || glyphW <= 0 || glyphH <= 0)
                        return fail("bad glyphs header");
                    mode = Mode::Glyphs;
                } else {
                    return fail("unknown keyword " + keyword);
                }
                break;
            }
            case Mode::Palette: {
                std::string ch, hex;
                if (!(words >> ch >> hex) || ch.size() != 1 || IsTransparent(ch[0]))
                    return fail("bad palette line");
                Rgb c;
                if (!ParseHexColour(hex, &c)) return fail("bad colour " + hex);
                // Render marks transparent pixels with the key colour, so a palette entry equal to
                // it would vanish.
                if (c == kKeyColor) return fail("palette uses the key colour");
                palette_[ch[0]] = c;
                break;
            }
            case Mode::Picture:
            case Mode::Glyphs:
                // Checking here reports a mistyped character with its line, where Colour would
                // quietly turn it into the key colour.
                for (char ch : line)
                    if (!IsTransparent(ch) && !palette_.count(ch))
                        return fail(std::string("colour not in palette: ") + ch);
                rows.push_back(line);
                break;
        }
    }
    // The file ended inside a block that was never closed.
    if (mode != Mode::Top) return fail("missing end");
    return true;
}

const Picture* ArtBook::Find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

Rgb ArtBook::Colour(char c) const {
    auto it = palette_.find(c);
    return (IsTransparent(c) || it == palette_.end()) ? kKeyColor : it->second;
}

Image ArtBook::Render(const Picture& picture, const std::string& recolor) const {
    std::map<char, char> swap;
    std::istringstream pairs(recolor);
    std::string pair;
    // Pairs of any other shape are ignored, and the last pair for a character wins. Each pixel is
    // looked up once, so "a>b b>a" exchanges the two. A target missing from the palette renders as
    // transparent.
    while (pairs >> pair)
        if (pair.size() == 3 && pair[1] == '>') swap[pair[0]] = pair[2];
    Image img(picture.width, picture.height, kKeyColor);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            char c = picture.rows[y][x];
            auto it = swap.find(c);
            if (it != swap.end()) c = it->second;
            img.Set(x, y, Colour(c));
        }
    return img;
}

}  // namespace assetgen
