// The tile sheet: 32x32 cells, 32 a row, value v at ((v % 32) * 32, (v / 32) * 32).
// Rows 8..23 hold walls that knives stick in, rows 24..31 hard walls that knives glance
// off; each of those rows is one material, laid out by column:
//   +0 fill, +1 top surface, +2 top-left corner, +3 top-right corner, +4 left side,
//   +5 right side, +6 underside, +7 lone block, +8..+15 fill, +16..+23 top, +24..+31 fill.
// Rows 1..7 hold rails, slopes, one-way floors, decorations and passable back walls.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "noise.h"
#include "painters.h"
#include "tile_backings.h"

namespace assetgen {

namespace {

// Each pattern is one branch of Texel, which turns a material's colours into pixels.
enum class Pattern { Earth, Sand, Rock, Planks, Brick, Bark, Blocks, Ice, HardBlocks, Metal };

struct Material {
    Pattern pattern;
    Rgb base, light, dark;
    bool grass;   // a grass or moss top on its top variants
    Rgb surface;  // colour of that top
};

// The order matters: PaintTile indexes this table by sheet row, while slopes, one-way floors and
// back walls use fixed indices. Rows 8..15 take the entries in order and rows 16..23 repeat them
// darker, so row 18 is entry 2, rock.
const Material kMaterials[] = {
    {Pattern::Earth, {150, 96, 56}, {184, 130, 80}, {104, 64, 36}, true, {72, 176, 64}},
    {Pattern::Sand, {216, 184, 112}, {240, 216, 152}, {176, 140, 80}, false, {}},
    {Pattern::Rock, {120, 104, 96}, {160, 144, 132}, {72, 60, 60}, false, {}},
    {Pattern::Planks, {168, 112, 60}, {208, 152, 92}, {100, 64, 32}, false, {}},
    {Pattern::Brick, {168, 80, 64}, {204, 120, 96}, {96, 44, 40}, false, {}},
    {Pattern::Bark, {110, 78, 50}, {146, 108, 72}, {70, 48, 30}, true, {96, 152, 56}},
    {Pattern::Blocks, {96, 88, 120}, {136, 128, 164}, {56, 50, 76}, false, {}},
    {Pattern::Ice, {150, 206, 236}, {216, 240, 252}, {96, 150, 200}, false, {}},
};
// Rows 24..27 take these in order, and rows 28..31 repeat them darker.
const Material kHardMaterials[] = {
    {Pattern::HardBlocks, {150, 154, 160}, {212, 216, 222}, {78, 80, 90}, false, {}},
    {Pattern::Metal, {128, 140, 156}, {206, 216, 228}, {64, 72, 88}, false, {}},
    {Pattern::HardBlocks, {170, 140, 136}, {222, 196, 190}, {98, 76, 74}, false, {}},
    {Pattern::Metal, {80, 100, 130}, {150, 176, 210}, {40, 50, 70}, false, {}},
};

constexpr Rgb kEdge{28, 22, 30};

// Fill texel of a material at cell coordinates (x, y), repeating every 32 pixels.
Rgb Texel(const Material& m, int x, int y, uint32_t seed) {
    // Lattice cells of 8 pixels with a period of 4 repeat after 32 pixels, so cells painted with
    // the same seed join without a seam.
    const double n = PeriodicFractal(x / 8.0, y / 8.0, 4, 3, seed);
    const double fine = Hash01((x + 32) % 32, (y + 32) % 32, seed * 7 + 1);
    // The noise moves the blend only between 0.25 and 0.75, which leaves the full dark and light
    // colours to stand out as details.
    Rgb c = MixRgb(m.dark, m.light, 0.25 + 0.5 * n);
    switch (m.pattern) {
        case Pattern::Earth:
            if (fine > 0.93) c = m.dark;
            if (PeriodicNoise(x / 4.0, y / 4.0, 8, seed + 9) > 0.8)
                c = MixRgb({120, 116, 112}, {176, 172, 164}, fine);  // pebbles
            break;
        case Pattern::Sand:
            // Sand drops the smooth blend above and uses per-pixel grain: a fine value of 0.8
            // mixes 24% of light into the base, and 0.4 mixes in 12% of dark.
            c = MixRgb(m.base, fine > 0.5 ? m.light : m.dark, 0.3 * fine);
            break;
        case Pattern::Rock: {
            // Five lattice cells of 6.4 pixels span the tile, which matches the period of 5.
            double cell = PeriodicNoise(x * 5 / 32.0, y * 5 / 32.0, 5, seed + 3);
            // Pixels whose noise lies close to the middle value follow a contour line, which shows
            // as thin cracks.
            if (std::fabs(cell - 0.5) < 0.035) c = m.dark;
            break;
        }
        case Pattern::Planks: {
            // Four boards of 8 rows, their joints alternating between x 0 and x 16. At y 11 the
            // board is 1, the joint is at 16 and the nail lands on x 18.
            int board = ((y % 32) + 32) % 32 / 8;
            int joint = (board % 2) ? 16 : 0;
            if (y % 8 == 7 || (x % 32) == joint)
                c = m.dark;
            else if (y % 8 == 0)
                c = m.light;
            else if (Hash01((x % 32) / 4, y % 32, seed) < 0.2)
                c = MixRgb(c, m.dark, 0.4);
            if ((x % 32) == (joint + 2) % 32 && (y % 8 == 3)) c = kEdge;  // nails
            break;
        }
        case Pattern::Brick: {
            int row = (y % 32) / 8;
            // Odd courses shift by half a brick. In course 1, x 7 gives 15, the mortar column, and
            // x 8 gives 0, the lit start of the next brick.
            int xo = (x + (row % 2) * 8) % 16;
            if (y % 8 == 7 || xo == 15)
                c = {176, 168, 152};
            else if (y % 8 == 0 || xo == 0)
                c = MixRgb(c, m.light, 0.5);
            break;
        }
        case Pattern::Bark:
            // Lattice cells 2 pixels wide and 8 high stretch the noise into upright streaks. Their
            // periods, 16 and 4, both come to 32 pixels.
            c = MixRgb(m.dark, m.light, PeriodicNoise(x / 2.0, y / 8.0, 16, 4, seed));
            if (Hash01((x % 32) / 4, (y % 32) / 8, seed) > 0.85) c = m.dark;
            break;
        case Pattern::Blocks: {
            int bx = x % 16, by = y % 16;
            if (bx == 15 || by == 15)
                c = m.dark;
            else if (bx == 0 || by == 0)
                c = m.light;
            break;
        }
        case Pattern::Ice:
            // Diagonals follow x + y: a band 3 pixels wide at 0..2 and a thin line at 21. Both
            // repeat every 32, so they run on into neighbouring cells.
            if (((x + y) % 32) < 3 || ((x + y + 11) % 32) < 1) c = m.light;
            break;
        case Pattern::HardBlocks: {
            int bx = x % 16, by = y % 16;
            // This replaces the shared blend with a much flatter one. The tests below go in order,
            // so the groove wins over both bevels and the light bevel over the dark one: (0, 14)
            // comes out light.
            c = MixRgb(m.base, m.light, 0.15 * n);
            if (bx == 15 || by == 15)
                c = kEdge;
            else if (bx <= 1 || by <= 1)
                c = m.light;
            else if (bx >= 13 || by >= 13)
                c = m.dark;
            break;
        }
        case Pattern::Metal: {
            int bx = x % 32, by = y % 32;
            // Slanted stripes, 3 wide in every 24 along x + y, get a stronger blend towards light
            // than the plate between them.
            c = MixRgb(m.base, m.light, ((bx + by) % 24 < 3) ? 0.5 : 0.1);
            if (bx == 31 || by == 31)
                c = kEdge;
            else if (bx <= 1 || by <= 1)
                c = m.light;
            else if (bx >= 29 || by >= 29)
                c = m.dark;
            bool rivet = (bx == 5 || bx == 26) && (by == 5 || by == 26);
            if (rivet) c = m.light;
            // Each dark pixel sits one down and one right of a rivet, as its shadow: the rivet at
            // (5, 26) has it at (6, 27).
            if ((bx == 6 || bx == 27) && (by == 6 || by == 27)) c = kEdge;
            break;
        }
    }
    return c;
}

// Draws one solid cell of a material with the edges its column asks for.
void PaintSolid(Image& s, int ox, int oy, const Material& m, int column, uint32_t seed) {
    // Column 7 gets all four edges. Columns 0, 8..15 and 24..31 get none of them and are plain
    // fill.
    const bool top =
        column == 1 || column == 2 || column == 3 || column == 7 || (column >= 16 && column <= 23);
    const bool left = column == 2 || column == 4 || column == 7;
    const bool right = column == 3 || column == 5 || column == 7;
    const bool under = column == 6 || column == 7;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Rgb c = Texel(m, x, y, seed);
            if (left && x < 2) c = x == 0 ? kEdge : MixRgb(c, m.dark, 0.6);
            if (right && x > 29) c = x == 31 ? kEdge : MixRgb(c, m.dark, 0.6);
            if (under && y > 29) c = y == 31 ? kEdge : MixRgb(c, m.dark, 0.6);
            // The top comes after the sides, so in the corner columns the grass or the light line
            // is laid over the side edges.
            if (top) {
                if (m.grass) {
                    // Within a cell the depth depends on x alone, so a pixel column keeps one
                    // blade length, and x / 2 makes blades 2 pixels wide. The hash is below 1, so
                    // depth is 5..8: a hash of 0.6 gives 7, which is grass in rows 0..5 and a dark
                    // line in row 6.
                    int depth = 5 + static_cast<int>(Hash01(x / 2, 0, seed + 5) * 4);
                    if (y == 0)
                        c = MixRgb(m.surface, {255, 255, 255}, 0.35);
                    else if (y < depth - 1)
                        c = MixRgb(m.surface, {0, 0, 0}, 0.1 * (y % 3));
                    else if (y == depth - 1)
                        c = MixRgb(m.surface, {0, 0, 0}, 0.45);
                } else if (y == 0) {
                    c = m.light;
                } else if (y == 1) {
                    c = MixRgb(c, m.light, 0.5);
                }
            }
            s.Set(ox + x, oy + y, c);
        }
}

// A passable back wall: the material, dimmed and flattened so it reads as distant.
void PaintBackWall(Image& s, int ox, int oy, const Material& m, uint32_t seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            s.Set(ox + x, oy + y, MixRgb(ScaleRgb(Texel(m, x, y, seed), 0.5), {24, 24, 40}, 0.3));
}

void PaintRail(Image& s, int ox, int oy, int value) {
    const Rgb steel{176, 184, 196}, steelDark{96, 104, 120}, tie{120, 80, 40};
    // Stamps a small disc centred on a position in the cell; a rail is a chain of overlapping
    // stamps.
    auto dot = [&](double x, double y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int d2 = dx * dx + dy * dy;
                int px = static_cast<int>(std::lround(x)) + dx;
                int py = static_cast<int>(std::lround(y)) + dy;
                // Stamps near the border reach outside the cell and would mark the neighbouring
                // tiles of the sheet.
                if (px < 0 || py < 0 || px > 31 || py > 31) continue;
                // The core overwrites what is there, but the rim goes only on key-coloured pixels,
                // so the rim of a later stamp does not darken steel or ties already drawn.
                if (d2 <= 1)
                    s.Set(ox + px, oy + py, dy < 0 ? steel : steelDark);
                else if (d2 <= 4 && s.At(ox + px, oy + py) == kKeyColor)
                    s.Set(ox + px, oy + py, kEdge);
            }
    };
    auto ties = [&](bool horizontal) {
        // Ties at 4, 12, 20 and 28 keep their 8-pixel spacing into the next cell. Each is 2 pixels
        // thick and 11 long, with dark ends.
        for (int t = 4; t < 32; t += 8)
            for (int k = -5; k <= 5; ++k) {
                int px = horizontal ? t : 16 + k, py = horizontal ? 16 + k : t;
                s.Set(ox + px, oy + py, std::abs(k) == 5 ? kEdge : tie);
                s.Set(ox + px + (horizontal ? 1 : 0), oy + py + (horizontal ? 0 : 1),
                      std::abs(k) == 5 ? kEdge : tie);
            }
    };
    const bool vertical = value == 37 || value == 48 || value == 49 || value == 51;
    const bool horizontal = value == 38 || value == 46 || value == 47 || value == 52;
    if (value >= 39 && value <= 42) {
        // Quarter circles about the cell corner shared by the two joined rails.
        const int cx = (value == 39 || value == 41) ? 32 : 0;
        // A centre at 32 lies on the right or bottom border, so its offsets are negated below to
        // bring the arc back into the cell. For 39 the centre is (32, 32), and the arc joins (16,
        // 32) to (32, 16), the middles of the bottom and right sides.
        const int cy = (value == 39 || value == 40) ? 32 : 0;
        for (int i = 0; i <= 64; ++i) {
            // The 64 steps cover a quarter turn. The arc is about 25 pixels long, so neighbouring
            // stamps overlap and leave no gaps.
            double a = i * 3.14159265358979 / 128;
            double dx = 16 * std::cos(a), dy = 16 * std::sin(a);
            dot(cx + (cx ? -dx : dx), cy + (cy ? -dy : dy));
        }
        return;
    }
    // Ties go down before the steel, so the rail lies across them.
    if (vertical) ties(false);
    if (horizontal) ties(true);
    // 46/47/48/49 end on one side; 50 is a lone stop; 51/52 run through.
    int from = 0, to = 32;
    // The end pieces stop just past the middle: 46 stamps 0..16 and 47 stamps 15..31. The bumper,
    // spanning 10..22, then hides the cut end.
    if (value == 46) to = 17;
    if (value == 47) from = 15;
    if (value == 48) to = 17;
    if (value == 49) from = 15;
    if (value == 50) from = to = 16;
    for (int t = from; t < to; ++t) {
        if (vertical) dot(16, t);
        if (horizontal) dot(t, 16);
    }
    // Drawn last so that it covers the rail. The plain straight rails 37 and 38 skip it, and the
    // curves have already returned.
    if (value >= 46) {
        // The bumper at the middle line where the platform turns back.
        const Rgb red{216, 48, 40}, redDark{128, 24, 24};
        for (int y = 10; y < 23; ++y)
            for (int x = 10; x < 23; ++x) {
                bool edge = x == 10 || y == 10 || x == 22 || y == 22;
                s.Set(ox + x, oy + y, edge ? kEdge : ((x + y) < 30 ? red : redDark));
            }
        s.FillRect(ox + 13, oy + 13, 3, 3, {255, 200, 190});
    }
}

// Slope cells hold their material exactly on the floor triangle, with a surface along it.
void PaintSlope(Image& s, int ox, int oy, int value) {
    const bool rising = value == 192 || value == 196 || value == 200;
    // 192 and 193 are grassy earth; the higher slope values are rock.
    const Material& m = value <= 193 ? kMaterials[0] : kMaterials[2];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // On a rising slope the surface climbs from row 31 in column 0 to row 0 in column 31,
            // so (10, 25) has depth 4. On a falling slope the surface is where y equals x.
            const int d = rising ? x + y - 31 : y - x;  // depth below the slope line
            // Pixels above the slope line are left as they were, so a backing painted earlier
            // stays visible there.
            if (d < 0) continue;
            // The fixed seed gives slope cells of one material the same fill, so it carries on
            // from one cell to the next.
            Rgb c = Texel(m, x, y, 3);
            if (m.grass) {
                // The grass bands match those of a solid top, but follow the slope: light at depth
                // 0, shaded at 1..5 and a dark line at 6.
                if (d == 0)
                    c = MixRgb(m.surface, {255, 255, 255}, 0.35);
                else if (d < 6)
                    c = MixRgb(m.surface, {0, 0, 0}, 0.1 * (d % 3));
                else if (d == 6)
                    c = MixRgb(m.surface, {0, 0, 0}, 0.45);
            } else if (d <= 1) {
                c = d == 0 ? kEdge : m.light;
            }
            s.Set(ox + x, oy + y, c);
        }
}

// One-way floors: a thin walkway at the top of the cell.
void PaintOneWay(Image& s, int ox, int oy, int value) {
    if (value == 224 || value == 225) {
        const Material& wood = kMaterials[3];
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 32; ++x) {
                // Rows 0 and 8 are the outline and row 1 the lit rim. The board joints at x 0 and
                // 16 stay between the outline rows.
                Rgb c = y == 0 || y == 8 ? kEdge : y == 1 ? wood.light : wood.base;
                if (x % 16 == 0 && y > 0 && y < 8) c = wood.dark;
                s.Set(ox + x, oy + y, c);
            }
        if (value == 225)  // with ropes hanging under the boards
            for (int y = 9; y < 20; ++y) {
                s.Set(ox + 7, oy + y, {200, 180, 120});
                s.Set(ox + 24, oy + y, {200, 180, 120});
            }
    } else if (value == 228 || value == 229) {
        const Material& stone = kMaterials[6];
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 32; ++x) {
                // With the default fill's 32-pixel repeat and a fixed seed, walkway cells placed
                // side by side join.
                Rgb c = Texel(stone, x, y, 5);
                if (y == 0) c = stone.light;
                if (y == 9) c = kEdge;
                s.Set(ox + x, oy + y, c);
            }
        if (value == 229)
            for (int y = 10; y < 16; ++y)
                for (int x = 12 + (y - 10); x < 20 - (y - 10); ++x)
                    s.Set(ox + x, oy + y, y == 15 || x == 12 + (y - 10) ? kEdge : stone.dark);
    } else {
        // A leafy branch.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 32; ++x) {
                // Eight lattice cells of 4 pixels make 32, so the foliage joins sideways; adding
                // the value to the seed varies the leaves between tile values.
                double n = PeriodicNoise(x / 4.0, y / 4.0, 8, 41 + value);
                bool branch = y >= 3 && y <= 6;
                // Rows 0..2 are solid leaf. Below the branch the noise threshold falls from 0.2 in
                // row 7 to 0.05 in row 10, so few holes remain.
                bool leaf = y < 3 || n > 0.55 - 0.05 * y;
                if (branch)
                    s.Set(ox + x, oy + y, y == 3 ? Rgb{150, 104, 64} : Rgb{104, 70, 40});
                else if (leaf && y < 11)
                    s.Set(ox + x, oy + y, n > 0.7 ? Rgb{120, 200, 80} : Rgb{56, 136, 56});
            }
    }
}

void PaintWater(Image& s, int ox, int oy, bool surface) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Two whole waves fit into 32 pixels, so the surface meets at the same height on both
            // cell borders. It moves between rows 4.5 and 7.5.
            double wave = std::sin((x / 32.0) * 4 * 3.14159265358979) * 1.5;
            // Nothing is painted above the surface, which keeps that part of the cell see-through
            // or on its backing. The two rows below the line become the bright crest.
            if (surface && y < 6 + wave) continue;
            Rgb c = MixRgb({40, 110, 200}, {20, 50, 130}, y / 32.0);
            if (surface && y < 8 + wave)
                c = {200, 236, 255};
            else if (std::fmod(y + x * 0.25 + 32, 12.0) < 1.0 && Hash01((x % 32) / 4, y, 9) > 0.5)
                c = {96, 160, 232};
            s.Set(ox + x, oy + y, c);
        }
}

// Decorations drawn from text pictures; every other scenery cell is a back wall.
const std::map<int, std::string>& Decorations() {
    // Built once, on first use. Several values may share a picture, and door halves are 32 apart,
    // one sheet row below the other: 64 above 96 and 65 above 97.
    static const std::map<int, std::string> d = {
        {43, "flower"},
        {44, "grass_tuft"},
        {45, "rock_small"},
        {53, "bush"},
        {54, "sign"},
        {55, "fence"},
        {56, "torch"},
        {62, "torch"},
        {63, "torch"},
        {57, "chain"},
        {58, "crystal"},
        {61, "crystal"},
        {59, "window"},
        {60, "mushroom"},
        {72, "mushroom"},
        {64, "door_top"},
        {96, "door_bottom"},
        {65, "castle_door_top"},
        {97, "castle_door_bottom"},
    };
    return d;
}

const Material& BackWallMaterial(int value) {
    // The quotient is the sheet row, and rows 2..4 change material at column 16. Value 80 is row
    // 2, column 16, so it is rock.
    switch (value / 32) {
        case 1:
            return kMaterials[0];
        case 2:
            return (value % 32) < 16 ? kMaterials[0] : kMaterials[2];
        case 3:
            return (value % 32) < 16 ? kMaterials[3] : kMaterials[6];
        case 4:
            return (value % 32) < 16 ? kMaterials[4] : kMaterials[6];
        case 5:
            return kMaterials[5];
        case 6:
            return kMaterials[2];
        default:
            return kMaterials[6];
    }
}

// Paints what a see-through tile's picture stands on, where its stages need it.
void PaintBacking(Image& s, int ox, int oy, Backing backing) {
    switch (backing) {
        // An open backing leaves the key colour in place.
        case Backing::Open:
            return;
        case Backing::Water:
            PaintWater(s, ox, oy, false);
            return;
        default: {
            // A back wall value of that material, so the backing joins the walls around it.
            const int wall = backing == Backing::Earth    ? 64
                             : backing == Backing::Rock   ? 80
                             : backing == Backing::Planks ? 100
                             : backing == Backing::Brick  ? 128
                             : backing == Backing::Bark   ? 172
                                                          : 112;
            // The wall value serves only to pick a material and a seed: 80 gives rock with seed 16
            // * 13 = 208.
            PaintBackWall(s, ox, oy, BackWallMaterial(wall), static_cast<uint32_t>(wall % 32) * 13);
            return;
        }
    }
}

}  // namespace

void PaintTile(Image& s, int value, const ArtBook& tileArt) {
    const int ox = (value % 32) * 32, oy = (value / 32) * 32;
    const int column = value % 32, row = value / 32;
    // Columns 0..7 share one seed, so a block's fill, top, sides and corners continue the same
    // texture. Later columns get a seed of their own as variants: column 16 uses 208.
    const uint32_t seed = column < 8 ? 1 : static_cast<uint32_t>(column) * 13;
    if (IsHardTile(value)) {
        Material m = kHardMaterials[(row - 24) % 4];
        // The upper four hard rows reuse the materials of the lower four, darkened: row 29 is
        // entry 1 at 0.7 brightness. The light colour is dimmed a little less, to 0.75.
        if (row >= 28)
            m = {m.pattern,
                 ScaleRgb(m.base, 0.7),
                 ScaleRgb(m.light, 0.75),
                 ScaleRgb(m.dark, 0.7),
                 false,
                 {}};
        PaintSolid(s, ox, oy, m, column, seed);
        return;
    }
    if (IsSolidTile(value)) {
        Material m = kMaterials[(row - 8) % 8];
        // The copy is darkened, not the table entry, so later tiles still find the full colours.
        // Grass stays on, with its surface colour at 0.8.
        if (row >= 16)
            m = {m.pattern, ScaleRgb(m.base, 0.7),   ScaleRgb(m.light, 0.75), ScaleRgb(m.dark, 0.7),
                 m.grass,   ScaleRgb(m.surface, 0.8)};
        PaintSolid(s, ox, oy, m, column, seed);
        return;
    }
    // The backing must go first, because the painters below leave their empty pixels alone and
    // would otherwise be covered by it.
    if (const auto backing = DrawnBacking(value)) PaintBacking(s, ox, oy, *backing);
    if (IsRailTile(value)) {
        PaintRail(s, ox, oy, value);
    } else if (IsSlopeRisingTile(value) || IsSlopeFallingTile(value)) {
        PaintSlope(s, ox, oy, value);
    } else if (IsOneWayTile(value)) {
        PaintOneWay(s, ox, oy, value);
    } else if (value >= 160 && value <= 171) {
        // Of the water values, 168..171 have a surface and 160..167 are filled to the top.
        PaintWater(s, ox, oy, value >= 168);
    } else if (auto it = Decorations().find(value); it != Decorations().end()) {
        // The region is exactly this cell, so PaintPicture clips the decoration to it. If the art
        // has no such picture, the cell keeps just its backing.
        Region r{Sheet::Tiles, "", ox, oy, 32, 32, Fill::Sprite, it->second};
        PaintPicture(s, r, tileArt);
    } else {
        // Whatever no branch above claims becomes a back wall, so a new see-through tile needs its
        // own branch or a Decorations entry.
        PaintBackWall(s, ox, oy, BackWallMaterial(value), seed);
    }
}

}  // namespace assetgen
