// Every rectangle that the game draws from a keyed sheet, as data. The generator paints
// from it, the contact sheet outlines it and the tests check it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

enum class Sheet { Tiles, Logo, Font, Units };

// What a region must hold.
enum class Fill {
    Sprite,        // at least one drawn pixel; transparent elsewhere is fine
    Opaque,        // every pixel drawn, no key colour (solid walls, the set-up backdrop)
    Blank,         // every pixel key colour (space glyphs, columns shared by two frames)
    SlopeRising,   // drawn exactly where (x + y) >= 31 inside the 32x32 cell
    SlopeFalling,  // drawn exactly where y >= x inside the 32x32 cell
};

// Where a text picture sits inside its region.
enum class Anchor { BottomCentre, Centre, TopLeft };

struct Region {
    Region(Sheet sheet, std::string name, int x, int y, int w, int h, Fill fill,
           std::string picture, Anchor anchor = Anchor::BottomCentre, std::string recolor = "",
           bool flipX = false, bool flipY = false)
        : sheet(sheet),
          name(std::move(name)),
          x(x),
          y(y),
          w(w),
          h(h),
          fill(fill),
          picture(std::move(picture)),
          anchor(anchor),
          recolor(std::move(recolor)),
          flipX(flipX),
          flipY(flipY) {}

    Sheet sheet;
    std::string name;
    int x, y, w, h;
    Fill fill;
    std::string picture;  // text picture painted into the region; empty: painted by code
    Anchor anchor = Anchor::BottomCentre;
    std::string recolor;  // palette swaps, "a>b c>d"
    bool flipX = false;
    bool flipY = false;
};

struct SheetInfo {
    Sheet sheet;
    const char* file;  // relative to the run folder
    int width, height;
};

const std::vector<SheetInfo>& KeyedSheets();
const SheetInfo& InfoOf(Sheet sheet);

// The full table: the fixed entries plus one entry per drawn tile value (37..1023).
const std::vector<Region>& AllRegions();

// The tile classes of the map values, as the game's collision sees them.
bool IsSlopeRisingTile(int value);
bool IsSlopeFallingTile(int value);
bool IsOneWayTile(int value);
bool IsRailTile(int value);
bool IsSolidTile(int value);
bool IsHardTile(int value);

}  // namespace assetgen
