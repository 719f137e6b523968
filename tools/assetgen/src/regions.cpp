/*
 * Builds the table of rectangles on the four keyed sheets and answers questions about tile values.
 * The table is made once, on first use, from hand-written rows, a loop over the printable
 * characters and a loop over the tile values; callers then share one constant copy. The tile loop
 * takes each cell's required fill from the same class functions that are offered to callers,
 * together with the drawn backing of the tile. A change to a class function therefore also changes
 * what the tile sheet must hold.
 */
#include "regions.h"

#include "tile_backings.h"

namespace assetgen {

namespace {

// One-letter aliases for the sheets, fills and anchors keep the rows of the table below short
// enough to read as columns. They are local to this file.
constexpr Sheet U = Sheet::Units;
constexpr Sheet F = Sheet::Font;
constexpr Sheet L = Sheet::Logo;
constexpr Fill S = Fill::Sprite;
constexpr Fill B = Fill::Blank;
constexpr Anchor C = Anchor::Centre;
// TopLeft is for pictures whose position in the cell must stay put, such as the switches, which
// are also reused flipped.
constexpr Anchor T = Anchor::TopLeft;

// Colour swaps that turn the player's weapons into the enemies' copies and the player's
// figure into the other human figures.
const char* const kEnemyWeapon = "G>O g>o W>Y";
// Used with the player_* pictures, so a change to the player's art also changes the boss. The rows
// that use a swap name their anchor even when it is the default, because the recolour argument
// comes after the anchor in the Region constructor.
const char* const kDarkBrother = "b>v B>V r>p R>P h>k s>t";
// The thrower borrows the player's stand, first run, throw, air and air throw pictures; there is
// no second walk picture for him in the table.
const char* const kThrower = "b>R B>r r>y R>o";
[[maybe_unused]] const char* const kHeavyThrower = "b>n B>N r>g R>G s>t";
// Serves both the defeated figure and the parade face, which share the standing cell at (0, 288).
const char* const kOldMaster = "b>P B>p h>W r>y R>o";

// Builds the whole table in a fixed order: the hand-written rows, then the text glyphs, then the
// tiles by rising value. Rows may overlap on purpose, as the spark columns do, and several rows
// may name the same picture. Positions are in pixels from the top left of the sheet, and they are
// the places the game draws from, so moving a row here without moving the game's own rectangle
// would show the wrong art.
std::vector<Region> FixedRegions() {
    // A row reads: sheet, name, x, y, width, height, fill, picture, anchor, recolour, flipX,
    // flipY. The last four may be left out, which gives bottom centre, no swaps and no flips, so a
    // figure stands on the lower edge of its cell. An empty picture means code paints the region,
    // or that it stays blank. To reach a flip, a row must pass an empty recolour first: the
    // ceiling switches reuse the floor pictures with flipY, and the left wall switches reuse the
    // right wall pictures with flipX.
    std::vector<Region> r = {
        // The player. (0, 0) is only the parade hero's set-up frame; it repeats the stand.
        {U, "player stand (parade set-up)", 0, 0, 32, 32, S, "player_stand"},
        {U, "player stand", 32, 0, 32, 32, S, "player_stand"},
        {U, "player run 1", 64, 0, 32, 32, S, "player_run1"},
        {U, "player run 2", 96, 0, 32, 32, S, "player_run2"},
        {U, "player in the air", 128, 0, 32, 32, S, "player_air"},
        {U, "player weapon change 1", 160, 0, 32, 32, S, "player_change1"},
        {U, "player weapon change 2", 192, 0, 32, 32, S, "player_change2"},
        {U, "player throw", 224, 0, 32, 32, S, "player_throw"},
        {U, "player air throw", 256, 0, 32, 32, S, "player_airthrow"},
        {U, "player dying", 288, 0, 32, 32, S, "player_dying"},
        {U, "player running throw 1", 64, 32, 32, 32, S, "player_runthrow1"},
        {U, "player running throw 2", 96, 32, 32, 32, S, "player_runthrow2"},
        {U, "player throw up", 128, 32, 32, 32, S, "player_throwup"},
        {U, "player running throw up 1", 160, 32, 32, 32, S, "player_runthrowup1"},
        {U, "player running throw up 2", 192, 32, 32, 32, S, "player_runthrowup2"},
        {U, "player air throw up", 224, 32, 32, 32, S, "player_airthrowup"},
        {U, "player air throw down", 256, 32, 32, 32, S, "player_airthrowdown"},

        // Player weapons and the enemies' copies 192 texels lower.
        {U, "knife", 0, 32, 16, 16, S, "knife", C},
        {U, "knife tumbling", 16, 32, 16, 16, S, "knife_tumble", C},
        {U, "star 1", 0, 48, 16, 16, S, "star1", C},
        {U, "star 2", 16, 48, 16, 16, S, "star2", C},
        {U, "caltrop 1", 32, 32, 16, 16, S, "caltrop1", C},
        {U, "caltrop 2", 32, 48, 16, 16, S, "caltrop2", C},
        {U, "caltrop 3", 48, 32, 16, 16, S, "caltrop3", C},
        {U, "caltrop 4 (lying)", 48, 48, 16, 16, S, "caltrop4", C},
        {U, "enemy knife", 0, 224, 16, 16, S, "knife", C, kEnemyWeapon},
        {U, "enemy knife tumbling", 16, 224, 16, 16, S, "knife_tumble", C, kEnemyWeapon},
        {U, "enemy star 1", 0, 240, 16, 16, S, "star1", C, kEnemyWeapon},
        {U, "enemy star 2", 16, 240, 16, 16, S, "star2", C, kEnemyWeapon},
        {U, "enemy caltrop 1", 32, 224, 16, 16, S, "caltrop1", C, kEnemyWeapon},
        {U, "enemy caltrop 2", 32, 240, 16, 16, S, "caltrop2", C, kEnemyWeapon},
        {U, "enemy caltrop 3", 48, 224, 16, 16, S, "caltrop3", C, kEnemyWeapon},
        {U, "enemy caltrop 4", 48, 240, 16, 16, S, "caltrop4", C, kEnemyWeapon},

        // Sparks and bubble. The small spark's first frame starts at x 92, inside the big
        // spark's third frame: those four columns stay empty in both.
        {U, "big spark 1", 0, 64, 32, 32, S, "spark_big1", C},
        {U, "big spark 2", 32, 64, 32, 32, S, "spark_big2", C},
        {U, "big spark 3", 64, 64, 32, 32, S, "spark_big3", C},
        {U, "small spark 1", 92, 64, 32, 32, S, "spark_small1", C},
        {U, "small spark 2", 124, 64, 32, 32, S, "spark_small2", C},
        {U, "spark overlap", 92, 64, 4, 32, B, ""},
        {U, "bubble", 224, 192, 16, 16, S, "bubble", C},

        // Small enemies.
        {U, "walker 1", 0, 96, 32, 32, S, "walker1"},
        {U, "walker 2", 32, 96, 32, 32, S, "walker2"},
        {U, "patroller 1", 64, 96, 32, 32, S, "patroller1"},
        {U, "patroller 2", 96, 96, 32, 32, S, "patroller2"},
        {U, "flyer 1", 128, 96, 32, 32, S, "flyer1", C},
        {U, "flyer 2", 160, 96, 32, 32, S, "flyer2", C},
        {U, "shield patroller 1", 192, 96, 32, 32, S, "shield1"},
        {U, "shield patroller 2", 224, 96, 32, 32, S, "shield2"},
        {U, "armour patroller 1", 256, 96, 32, 32, S, "armor1"},
        {U, "armour patroller 2", 288, 96, 32, 32, S, "armor2"},
        {U, "crawler 1", 320, 96, 32, 16, S, "crawler1"},
        {U, "crawler 2", 320, 112, 32, 16, S, "crawler2"},
        {U, "ink shooter sideways", 352, 96, 32, 32, S, "inkshooter_side"},
        {U, "ink shooter upward", 384, 96, 32, 32, S, "inkshooter_up"},
        {U, "ink shot sideways", 416, 96, 16, 16, S, "ink_side", C},
        {U, "ink shot upward", 432, 96, 16, 16, S, "ink_up", C},
        {U, "ink shot launch", 448, 96, 16, 16, S, "ink_launch", C},
        {U, "second flyer 1", 352, 128, 32, 32, S, "wisp1", C},
        {U, "second flyer 2", 384, 128, 32, 32, S, "wisp2", C},
        {U, "hopper on the ground", 240, 192, 32, 32, S, "hopper_ground"},
        {U, "hopper in the air", 272, 192, 32, 32, S, "hopper_air"},
        {U, "diver 1", 304, 192, 32, 32, S, "diver1", C},
        {U, "diver 2", 336, 192, 32, 32, S, "diver2", C},
        {U, "diver throw", 368, 192, 32, 32, S, "diver_throw", C},
        {U, "lurker asleep", 400, 192, 32, 32, S, "lurker"},
        {U, "hazard strip", 64, 224, 32, 16, S, "spikes"},
        {U, "thrower stand", 240, 224, 32, 32, S, "player_stand", Anchor::BottomCentre, kThrower},
        {U, "thrower walk", 272, 224, 32, 32, S, "player_run1", Anchor::BottomCentre, kThrower},
        {U, "thrower throw", 304, 224, 32, 32, S, "player_throw", Anchor::BottomCentre, kThrower},
        {U, "thrower in the air", 336, 224, 32, 32, S, "player_air", Anchor::BottomCentre,
         kThrower},
        {U, "thrower air throw", 368, 224, 32, 32, S, "player_airthrow", Anchor::BottomCentre,
         kThrower},
        {U, "heavy thrower stand", 256, 256, 32, 32, S, "heavy_stand"},
        {U, "heavy thrower walk", 288, 256, 32, 32, S, "heavy_walk"},
        {U, "heavy thrower throw", 320, 256, 32, 32, S, "heavy_throw"},
        {U, "heavy thrower in the air", 352, 256, 32, 32, S, "heavy_air"},
        {U, "heavy thrower air throw", 384, 256, 32, 32, S, "heavy_airthrow"},

        // Bosses: the hero's dark brother, his log substitute and the defeat smoke.
        {U, "boss stand", 32, 128, 32, 32, S, "player_stand", Anchor::BottomCentre, kDarkBrother},
        {U, "boss walk 1", 64, 128, 32, 32, S, "player_run1", Anchor::BottomCentre, kDarkBrother},
        {U, "boss walk 2", 96, 128, 32, 32, S, "player_run2", Anchor::BottomCentre, kDarkBrother},
        {U, "boss in the air", 128, 128, 32, 32, S, "player_air", Anchor::BottomCentre,
         kDarkBrother},
        {U, "boss throw", 224, 128, 32, 32, S, "player_throw", Anchor::BottomCentre, kDarkBrother},
        {U, "boss air throw", 256, 128, 32, 32, S, "player_airthrow", Anchor::BottomCentre,
         kDarkBrother},
        {U, "boss substitute log", 288, 128, 32, 32, S, "log", C},
        {U, "defeat smoke 1", 304, 160, 32, 32, S, "smoke1", C},
        {U, "defeat smoke 2", 336, 160, 32, 32, S, "smoke2", C},

        // Final boss, its defeated figure and the armour piece it drops.
        {U, "final boss 1", 0, 320, 64, 64, S, "warlord1"},
        {U, "final boss 2", 64, 320, 64, 64, S, "warlord2"},
        {U, "final boss upper half", 0, 384, 64, 32, S, "warlord_upper"},
        {U, "final boss lower half 1", 0, 416, 64, 32, S, "warlord_lower1", T},
        {U, "final boss lower half 2", 64, 416, 64, 32, S, "warlord_lower2", T},
        {U, "defeated figure in the air", 224, 288, 32, 32, S, "player_air", Anchor::BottomCentre,
         kOldMaster},
        {U, "defeated figure / parade face", 0, 288, 32, 32, S, "player_stand",
         Anchor::BottomCentre, kOldMaster},
        {U, "parade face walk 2", 32, 288, 32, 32, S, "player_run2", Anchor::BottomCentre,
         kOldMaster},
        {U, "parade face walk 1", 64, 288, 32, 32, S, "player_run1", Anchor::BottomCentre,
         kOldMaster},
        {U, "dropped armour piece", 96, 240, 32, 16, S, "helmet"},

        // Stage objects.
        {U, "gate", 128, 192, 32, 64, S, "gate"},
        {U, "platform M", 0, 160, 64, 16, S, ""},
        {U, "platform S", 64, 160, 48, 16, S, ""},
        {U, "platform L", 0, 176, 112, 16, S, ""},
        {U, "push arrows 1", 112, 160, 32, 32, S, ""},
        {U, "push arrows 2", 144, 160, 32, 32, S, ""},
        {U, "push arrows 3", 176, 160, 32, 32, S, ""},
        {U, "push arrows 4", 208, 160, 32, 32, S, ""},
        {U, "switch block", 368, 160, 32, 16, S, "switch_block", T},
        {U, "box closed", 0, 256, 32, 32, S, "box_closed"},
        {U, "box open", 32, 256, 32, 32, S, "box_open"},
        {U, "pickup heart", 96, 256, 32, 32, S, "pickup_heart"},
        {U, "pickup full heal", 128, 256, 32, 32, S, "pickup_fullheal"},
        {U, "pickup heart container", 160, 256, 32, 32, S, "pickup_container"},
        {U, "pickup extra life", 192, 256, 32, 32, S, "pickup_life"},
        {U, "floor switch idle", 416, 144, 32, 16, S, "switch_floor_off", T},
        {U, "floor switch ending", 448, 144, 32, 16, S, "switch_floor_low", T},
        {U, "floor switch running", 480, 144, 32, 16, S, "switch_floor_on", T},
        {U, "ceiling switch idle", 416, 128, 32, 16, S, "switch_floor_off", T, "", false, true},
        {U, "ceiling switch ending", 448, 128, 32, 16, S, "switch_floor_low", T, "", false, true},
        {U, "ceiling switch running", 480, 128, 32, 16, S, "switch_floor_on", T, "", false, true},
        {U, "right wall switch idle", 416, 160, 16, 32, S, "switch_wall_off", T},
        {U, "right wall switch ending", 448, 160, 16, 32, S, "switch_wall_low", T},
        {U, "right wall switch running", 480, 160, 16, 32, S, "switch_wall_on", T},
        {U, "left wall switch idle", 432, 160, 16, 32, S, "switch_wall_off", T, "", true},
        {U, "left wall switch ending", 464, 160, 16, 32, S, "switch_wall_low", T, "", true},
        {U, "left wall switch running", 496, 160, 16, 32, S, "switch_wall_on", T, "", true},
        {U, "stage 8 strip 1", 0, 192, 32, 32, S, ""},
        {U, "stage 8 strip 2", 32, 192, 32, 32, S, ""},
        {U, "stage 8 strip 3", 64, 192, 32, 32, S, ""},
        {U, "stage 8 strip 4", 96, 192, 32, 32, S, ""},

        // Logo sheet.
        {L, "logo", 0, 0, 256, 96, S, ""},
        {L, "title panel", 0, 96, 80, 50, S, ""},

        // Font sheet: blanks, icons and the status display's weapon pictures.
        {F, "text space", 0, 0, 16, 16, B, ""},
        {F, "icon space", 0, 96, 16, 16, B, ""},
        {F, "icon '0' empty heart", 0, 112, 16, 16, S, "icon_heart0", C},
        {F, "icon '2' heart 1/5", 32, 112, 16, 16, S, "icon_heart1", C},
        {F, "icon '4' heart 2/5", 64, 112, 16, 16, S, "icon_heart2", C},
        {F, "icon '6' heart 3/5", 96, 112, 16, 16, S, "icon_heart3", C},
        {F, "icon '8' heart 4/5", 128, 112, 16, 16, S, "icon_heart4", C},
        {F, "icon ':' full heart", 160, 112, 16, 16, S, "icon_heart5", C},
        {F, "icon 'A' life", 16, 128, 16, 16, S, "icon_life", C},
        {F, "icon 'B' boss", 32, 128, 16, 16, S, "icon_boss", C},
        {F, "icon 'C' cursor", 48, 128, 16, 16, S, "icon_cursor", C},
        {F, "icon 'D' mark 1 / throw", 64, 128, 16, 16, S, "icon_star1", C},
        {F, "icon 'E' mark 2 / throw", 80, 128, 16, 16, S, "icon_star2", C},
        {F, "icon 'J' jump", 160, 128, 16, 16, S, "icon_jump1", C},
        {F, "icon 'j' jump 2", 160, 160, 16, 16, S, "icon_jump2", C},
        {F, "icon 'T' timer", 64, 144, 16, 16, S, "icon_timer", C},
        {F, "icon 'a' up key", 16, 160, 16, 16, S, "icon_key_up", C},
        {F, "icon 'b' down key", 32, 160, 16, 16, S, "icon_key_down", C},
        {F, "icon 'c' left key", 48, 160, 16, 16, S, "icon_key_left", C},
        {F, "icon 'd' right key", 64, 160, 16, 16, S, "icon_key_right", C},
        {F, "icon 'e' legend up", 80, 160, 16, 16, S, "icon_legend_up", C},
        {F, "icon 'f' legend down", 96, 160, 16, 16, S, "icon_legend_down", C},
        {F, "icon 'g' legend left", 112, 160, 16, 16, S, "icon_legend_left", C},
        {F, "icon 'h' legend right", 128, 160, 16, 16, S, "icon_legend_right", C},
        {F, "status knife", 64, 192, 48, 32, S, "hud_knife"},
        {F, "status caltrop", 112, 192, 48, 32, S, "hud_caltrop"},
        {F, "status star", 64, 224, 48, 32, S, "hud_star"},
    };
    // Text glyphs '!' .. '~': drawn from the small font, doubled and outlined.
    for (int c = 33; c <= 126; ++c) {
        // Cells are 16 pixels wide and high, 16 to a row, counted from the space character. 'A' is
        // 65, so i is 33, which is column 1 of row 2, at (16, 32). The last glyph, '~', has i 94
        // and lands at (224, 80), so the text ends just above y 96. The icon rows above follow the
        // same layout 96 pixels lower: icon 'A' sits at (16, 128).
        int i = c - 32;
        // The picture name gets a "text:" prefix, as in "text:A", which sets glyphs apart from the
        // named pictures in the rows above. The cast appends the character itself, not its code.
        r.push_back({F, std::string("text '") + static_cast<char>(c) + "'", (i % 16) * 16,
                     (i / 16) * 16, 16, 16, S, std::string("text:") + static_cast<char>(c)});
    }
    // One region per tile value; values below 37 get none. The upper bound matches the sheet,
    // which holds 32 by 32 cells, so 1023 is the last cell.
    for (int v = 37; v < 1024; ++v) {
        // A slope drawn on its backing fills the cell; only an open one shows its triangle.
        const bool open = DrawnBacking(v).value_or(Backing::Open) == Backing::Open;
        // These four values form one block of two by two cells on the sheet: 64 and 65 side by
        // side, with 96 and 97 right below them. They lie under the solid range, so they must be
        // named here to be required opaque.
        const bool door = v == 64 || v == 65 || v == 96 || v == 97;
        // The order of the tests matters. Solid tiles, doors and tiles with a drawn backing are
        // settled first, so the slope tests see only open tiles. Value 192 without a backing must
        // show the rising triangle, but the same value with a backing must fill its cell. A value
        // for which DrawnBacking returns nothing counts as open. Open tiles that are not slopes,
        // such as rails and one-way tiles, need just one drawn pixel.
        Fill fill = IsSolidTile(v) || door || !open ? Fill::Opaque
                    : IsSlopeRisingTile(v)          ? Fill::SlopeRising
                    : IsSlopeFallingTile(v)         ? Fill::SlopeFalling
                                                    : Fill::Sprite;
        // The value is the cell number, counted along rows of 32. Tile 37 is column 5 of row 1, so
        // it starts at (160, 32); tile 1023 starts at (992, 992) and ends exactly at the sheet's
        // edge of 1024.
        r.push_back({Sheet::Tiles, "tile " + std::to_string(v), (v % 32) * 32, (v / 32) * 32, 32,
                     32, fill, ""});
    }
    return r;
}

}  // namespace

// Gives the output file and pixel size of each keyed sheet. The list is built on the first call
// and lives until the program ends, so references to it and to its entries stay valid.
const std::vector<SheetInfo>& KeyedSheets() {
    // The sizes must cover every region of their sheet. The tile sheet needs 1024 by 1024 for its
    // 32 by 32 cells of 32 pixels, and the font sheet needs 256 across for 16 glyphs of 16 pixels.
    static const std::vector<SheetInfo> sheets = {
        {Sheet::Tiles, "stage/m_stage.bmp", 1024, 1024},
        {Sheet::Logo, "unit/u_logo.bmp", 256, 256},
        {Sheet::Font, "unit/u_font.bmp", 256, 256},
        {Sheet::Units, "unit/u_unit01.bmp", 512, 512},
    };
    return sheets;
}

// Searches by the sheet field, not by position, so the order of the list need not follow the order
// of the enum.
const SheetInfo& InfoOf(Sheet sheet) {
    for (const auto& info : KeyedSheets())
        if (info.sheet == sheet) return info;
    // Each value of the enum has an entry, so this is reached only if a new sheet is added to the
    // enum but not to the list; the tile sheet's entry is then returned.
    return KeyedSheets().front();
}

// The table is built on the first call and reused after that, so callers can keep references to
// its regions. It is constant, and later changes to a tile's backing would not reach it.
const std::vector<Region>& AllRegions() {
    static const std::vector<Region> regions = FixedRegions();
    return regions;
}

// Open tiles of this class are drawn where x + y is at least 31, so the ground climbs from the
// lower left to the upper right corner.
bool IsSlopeRisingTile(int v) {
    return v == 192 || v == 196 || v == 200;
}
// Each falling value is one above a rising one, as with 192 and 193. The ground drops from the
// upper left to the lower right corner.
bool IsSlopeFallingTile(int v) {
    return v == 193 || v == 197 || v == 201;
}
// Three pairs of neighbours, four values apart. They lie below 256, so they are never solid as
// well.
bool IsOneWayTile(int v) {
    return v == 224 || v == 225 || v == 228 || v == 229 || v == 232 || v == 233;
}
// Two runs of values; 43 to 45 between them are not rails.
bool IsRailTile(int v) {
    return (v >= 37 && v <= 42) || (v >= 46 && v <= 52);
}
// Has no upper bound, so hard tiles are solid too.
bool IsSolidTile(int v) {
    return v >= 256;
}
// The top quarter of the sheet's values, 768 to 1023, and a subset of the solid ones.
bool IsHardTile(int v) {
    return v >= 768;
}

}  // namespace assetgen
