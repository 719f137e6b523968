// Text pictures: one character a pixel, coloured by the palette of their file.
//
// File format, line by line ('#' starts a comment line):
//   palette            then lines "<char> RRGGBB", closed by "end"
//   picture <name>     then the rows of the picture, closed by "end"
//   glyphs <w> <h> <chars>
//                      then <h> rows holding one <w>-wide cell per char, cells
//                      separated by one column; each becomes picture "glyph:<char>"
// '.' and ' ' are transparent in every picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;  // each padded to `width`
};

class ArtBook {
public:
    // Reads one art file; returns false with a message naming the file and line on error.
    bool Load(const std::string& path, std::string* error);

    bool Has(const std::string& name) const { return pictures_.count(name) != 0; }
    const Picture* Find(const std::string& name) const;
    Rgb Colour(char c) const;

    // Renders a picture; transparent pixels become the key colour. `recolor` is a list of
    // "a>b" pairs separated by spaces that swap palette characters first.
    Image Render(const Picture& picture, const std::string& recolor = "") const;

private:
    std::map<char, Rgb> palette_;
    std::map<std::string, Picture> pictures_;
};

}  // namespace assetgen
