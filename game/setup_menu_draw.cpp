// The set-up menu's pictures: the tiled backdrop, the main list and the two pages.
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/setup_menu.h"
#include "game/sprite_font.h"

namespace {

constexpr int kTile = 32;
constexpr std::uint32_t kFramesPerSecond = 60;
constexpr std::uint32_t kShownMinutesLimit = 99;
constexpr std::uint16_t kLastNumberedStage = 10;

// The text goes through "%s" so that a percent sign in it would be drawn rather than read as a
// format.
void Text(int x, int y, const char* text) {
    g_TextFont.Printf(x, y, "%s", text);
}

// Icon strings are drawn over a text at the same position; their leading spaces move the icons to
// the gaps left in that text.
void Icons(int x, int y, const char* icons) {
    g_IconFont.Printf(x, y, "%s", icons);
}

// On for the first half of the period: with 16, frames 0 to 7 give true and frames 8 to 15 give
// false.
bool BlinkOn(std::uint32_t period) {
    return g_FrameCount % period < period / 2;
}

// Columns start two tiles left of the screen, so the twelve of them span x from -64 to 319. Eight
// rows reach y 255, past the bottom edge at 240.
void DrawBackdrop() {
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 12; ++column)
            g_Graphics.effect.DrawSprite(TEX_TILES, kTile * (column - 2), kTile * row, 0, 256,
                                         kTile, kTile, 0);
}

// Shows the pending layout, not the one in force. The four icons take character positions 9 to 12,
// which are blank in the first two texts but hold the letters SXZC in the third, so that one gets
// no icons.
void DrawKeyRow() {
    static const char* const kTexts[] = {"KEYTYPE       ZX", "KEYTYPE       XZ",
                                         "KEYTYPE  SXZC <>"};
    Text(20, 100, kTexts[g_PendingKeyType]);
    if (g_PendingKeyType != KEYTYPE_SXZC) Icons(20, 100, "         abcd");
}

void DrawPadRow() {
    static const char* const kTexts[] = {"PADTYPE  A", "PADTYPE  B", "PADTYPE  C", "PADTYPE  D"};
    static const char* const kIcons[] = {"           DJDJ", "           JDJD", "           DDJJ",
                                         "           JJDD"};
    static const char* const kBlinkIcons[] = {"           EjEj", "           jEjE",
                                              "           EEjj", "           jjEE"};
    Text(20, 125, kTexts[g_PadType]);
    // The icons alternate just while the cursor is on this row, with the second set showing in
    // frames 8 to 15 of each 16; elsewhere they stay still.
    const bool blink = g_SetupCursor == 2 && !BlinkOn(16);
    Icons(20, 125, blink ? kBlinkIcons[g_PadType] : kIcons[g_PadType]);
}

// A time of 0 (none) or of 99 minutes or more shows as 99:59.
void DrawBestTime() {
    // Indexed by the stage number itself, not by the number less one as the stage table is.
    const std::uint32_t frames = g_Record.bestTimes[g_Stage];
    std::uint32_t seconds = frames / kFramesPerSecond;
    std::uint32_t minutes = seconds / 60;
    if (minutes >= kShownMinutesLimit || frames == 0) {
        minutes = 99;
        seconds = 59;
    }
    Icons(20, 150, "         T ");
    // 5430 frames are 90 seconds, so minutes is 1 and 90 % 60 leaves 30: "01:30". The replacement
    // value 59 passes through the remainder unchanged.
    g_TextFont.Printf(20, 150, "          %02u:%02u", minutes, seconds % 60);
}

void DrawMainList() {
    static const char* const kWindowTexts[] = {"WINDOW   160*120", "WINDOW   320*240",
                                               "WINDOW   640*480", "WINDOW   960*720 "};
    const bool extended = SetupMenuExtended();
    // Rows are 25 pixels apart from y 75, so the cursor meets EXIT at 175 as row 4 of the short
    // list and at 200 as row 5 of the long one.
    Icons(0, 75 + 25 * g_SetupCursor, "C");
    Text(112, 25, "OPTION");
    Text(20, 75, kWindowTexts[g_WindowSize]);
    DrawKeyRow();
    DrawPadRow();
    if (g_Stage > kLastNumberedStage)
        Text(20, 150, "EXTRA");
    else
        g_TextFont.Printf(20, 150, "STAGE %d   ", g_Stage);
    if (!extended) {
        Text(20, 175, "EXIT");
        return;
    }
    DrawBestTime();
    Icons(20, 175, "   T");
    Text(20, 175, g_TimerDisplay != 0 ? "          ON" : "          OFF");
    Text(20, 200, "EXIT");
}

// Brackets mark the stored size while the cursor moves freely. RETURN at y 160 is row 4 of the
// same spacing, 60 + 25 * 4.
void DrawWindowPage() {
    static const char* const kInForce[] = {" [160*120]", " [320*240]", " [640*480]", " [960*720]"};
    static const char* const kOthers[] = {"  160*120", "  320*240", "  640*480", "  960*720"};
    Text(46, 30, "SET WINDOWSIZE");
    Icons(54, 60 + 25 * g_WindowSizeCursor, "C");
    for (std::uint16_t size = 0; size < 4; ++size)
        Text(70, 60 + 25 * size, size == g_WindowSize ? kInForce[size] : kOthers[size]);
    Text(110, 160, "RETURN");
    if (BlinkOn(60)) Text(64, 200, "NEEDS REBOOT");
}

// Three things are shown apart: the cursor, the pending layout in brackets, and the layout still
// in force on the "NOW" line. The last two differ from the moment a row is chosen until RETURN is
// taken. RETURN at y 144 is row 3, 69 + 25 * 3.
void DrawKeyTypePage() {
    static const char* const kChosen[] = {"[TYPE      ZX]", "[TYPE      XZ]", "[TYPE SXZC <>]"};
    static const char* const kOthers[] = {" TYPE      ZX", " TYPE      XZ", " TYPE SXZC <>"};
    static const char* const kInForce[] = {"NOW TYPE      ZX", "NOW TYPE      XZ",
                                           "NOW TYPE SXZC <>"};
    Text(72, 15, "SET KEYTYPE");
    Icons(48, 44, BlinkOn(16) ? "      efgh DJ" : "      efgh Ej");
    Icons(32, 69 + 25 * g_KeyTypeCursor, "C");
    for (std::uint16_t type = KEYTYPE_ZX; type <= KEYTYPE_SXZC; ++type) {
        const int y = 69 + 25 * type;
        Text(48, y, type == g_PendingKeyType ? kChosen[type] : kOthers[type]);
        // Positions 6 to 9 hold the letters in the SXZC row, so the icons are left out there.
        if (type != KEYTYPE_SXZC) Icons(48, y, "      abcd");
    }
    Text(112, 144, "RETURN");
    if (BlinkOn(60)) Text(56, 220, "RETURN TO SET");
    Text(32, 195, kInForce[g_KeyType]);
    if (g_KeyType != KEYTYPE_SXZC) Icons(32, 195, "         abcd");
}

}  // namespace

void SetupSceneDraw() {
    // The backdrop comes first because the lists are drawn over it. In SETUP_INIT it is the whole
    // picture.
    DrawBackdrop();
    switch (g_SetupState) {
        case SETUP_MENU:
        // The two leaving states keep drawing the main list, so it stays on screen while the fade
        // runs.
        case SETUP_TO_TITLE:
        case SETUP_START_STAGE:
            DrawMainList();
            break;
        case SETUP_WINDOW:
            DrawWindowPage();
            break;
        case SETUP_KEYTYPE:
            DrawKeyTypePage();
            break;
        default:
            break;
    }
}
