/*
 * Runs the set-up menu as a state machine, one step per update, with g_SetupState choosing the
 * step. The first step copies the current settings into the cursors, and the main list then opens
 * the window page or the key-type page, or edits the pad layout, start stage and timer in place.
 * Leaving for the title or for a stage starts a fade, and the scene changes once g_FadeOutLevel is
 * 0. The cursors are globals because the drawing code reads them too.
 */
#include "game/setup_menu.h"

#include "game/input.h"
#include "game/overlays.h"
#include "game/sound_ids.h"
#include "game/title_scene.h"

std::uint16_t g_SetupCursor = 0;
std::uint16_t g_WindowSizeCursor = 0;
std::uint16_t g_KeyTypeCursor = 0;
std::uint16_t g_PendingKeyType = 0;

namespace {

constexpr std::uint16_t kFadeFrames = 30;
constexpr std::uint16_t kUnlockStage = 11;
constexpr std::uint16_t kUnlockFinishedGames = 5;
constexpr std::uint16_t kWindowReturnRow = 4;
constexpr std::uint16_t kKeyTypeReturnRow = 3;
constexpr std::uint16_t kPadRow = 2;
constexpr std::uint16_t kStageRow = 3;
constexpr std::uint16_t kTimerRow = 4;
constexpr std::uint16_t kLastNumberedStage = 10;
constexpr std::uint16_t kEndingStage = 11;
constexpr std::uint16_t kExtraStage = 12;

// Up and down over rows 0..rows-1, wrapping at both ends.
void MoveCursor(std::uint16_t& cursor, std::uint16_t rows) {
    if (g_Input.up == 1) {
        PlaySe(nullptr, SE_SELECT);
        cursor = static_cast<std::uint16_t>(cursor == 0 ? rows - 1 : cursor - 1);
    }
    // A second test, not an else: with both inputs at 1 the cursor steps back and forth again, so
    // it ends on the row where it began.
    if (g_Input.down == 1) {
        PlaySe(nullptr, SE_SELECT);
        cursor = static_cast<std::uint16_t>(cursor >= rows - 1 ? 0 : cursor + 1);
    }
}

// Unlike the cursor, the layout stops at A and D instead of wrapping. The sound plays even when
// the value is already at its end, and left wins when both inputs are 1.
void ChoosePadType() {
    if (g_Input.left == 1) {
        PlaySe(nullptr, SE_SELECT);
        if (g_PadType > PADTYPE_A) --g_PadType;
    } else if (g_Input.right == 1) {
        PlaySe(nullptr, SE_SELECT);
        if (g_PadType < PADTYPE_D) ++g_PadType;
    }
}

// The ending is never offered: a step onto it goes on past it, or back where the extra stage
// is still locked.
void ChooseStage(bool extended) {
    if (g_Input.left == 1) {
        PlaySe(nullptr, SE_SELECT);
        if (g_Stage > 1) --g_Stage;
        // Going left from the extra stage, 12 becomes 11 and then 10.
        if (g_Stage == kEndingStage) g_Stage = kLastNumberedStage;
    } else if (g_Input.right == 1) {
        PlaySe(nullptr, SE_SELECT);
        if (g_Stage < g_Record.highestStage) ++g_Stage;
        // With highestStage at 11, a step right from 10 gives 11 and then 12, so reaching the
        // ending is enough to offer the extra stage.
        if (g_Stage == kEndingStage) g_Stage = extended ? kExtraStage : kLastNumberedStage;
    }
}

void ChooseTimer() {
    if (g_Input.left == 1) {
        PlaySe(nullptr, SE_SELECT);
        g_TimerDisplay = 0;
    } else if (g_Input.right == 1) {
        PlaySe(nullptr, SE_SELECT);
        g_TimerDisplay = 1;
    }
}

// The list has five rows, or six with the timer, and EXIT is the last: row 4 or row 5.
// DrawMainList places its rows by the same numbers, so both must change together.
void MainList() {
    const bool extended = SetupMenuExtended();
    const std::uint16_t rows = extended ? 6 : 5;
    const std::uint16_t exitRow = rows - 1;
    MoveCursor(g_SetupCursor, rows);
    const bool decide = DecidePressed();
    if (decide && g_SetupCursor == 0) {
        PlaySe(nullptr, SE_DECIDE);
        g_SetupState = SETUP_WINDOW;
    } else if (decide && g_SetupCursor == 1) {
        PlaySe(nullptr, SE_DECIDE);
        g_SetupState = SETUP_KEYTYPE;
    } else if (decide && g_SetupCursor == exitRow) {
        PlaySe(nullptr, SE_DECIDE);
        g_KeyType = g_PendingKeyType;
        StartFade(kFadeFrames);
        g_SetupState = SETUP_TO_TITLE;
    }
    if (g_SetupCursor == kPadRow) ChoosePadType();
    if (g_SetupCursor == kStageRow) {
        if (decide) {
            PlaySe(nullptr, SE_DECIDE);
            StartFade(kFadeFrames);
            g_SetupState = SETUP_START_STAGE;
            // Returning here keeps a left or right input in the same update from changing the
            // stage that was just confirmed.
            return;
        }
        ChooseStage(extended);
    }
    // Row 4 is the timer in the long list but EXIT in the short one, hence the test of extended.
    if (extended && g_SetupCursor == kTimerRow) ChooseTimer();
}

// Rows 0 to 3 are also the WindowSize values, so the cursor is stored as it is. Choosing a size
// stays on the page; row 4 goes back.
void WindowPage() {
    MoveCursor(g_WindowSizeCursor, kWindowReturnRow + 1);
    if (!DecidePressed()) return;
    PlaySe(nullptr, SE_DECIDE);
    if (g_WindowSizeCursor == kWindowReturnRow)
        g_SetupState = SETUP_MENU;
    else
        g_WindowSize = g_WindowSizeCursor;
}

// A chosen row is held in g_PendingKeyType, and g_KeyType keeps the old layout until RETURN copies
// it over. Rows 0 to 2 are the key-type values themselves.
void KeyTypePage() {
    MoveCursor(g_KeyTypeCursor, kKeyTypeReturnRow + 1);
    if (!DecidePressed()) return;
    PlaySe(nullptr, SE_DECIDE);
    if (g_KeyTypeCursor == kKeyTypeReturnRow) {
        g_KeyType = g_PendingKeyType;
        g_SetupState = SETUP_MENU;
    } else {
        g_PendingKeyType = g_KeyTypeCursor;
    }
}

}  // namespace

bool SetupMenuExtended() {
    return g_Record.highestStage >= kUnlockStage || g_Record.header[1] >= kUnlockFinishedGames;
}

void SetupSceneUpdate() {
    switch (g_SetupState) {
        case SETUP_INIT:
            // Both pages open with the cursor on the setting in force. This relies on the range
            // checks made when the settings are read, since the cursors are also row numbers.
            g_SetupCursor = 0;
            g_WindowSizeCursor = g_WindowSize;
            g_KeyTypeCursor = g_KeyType;
            g_PendingKeyType = g_KeyType;
            g_SetupState = SETUP_MENU;
            break;
        case SETUP_MENU:
            MainList();
            break;
        case SETUP_WINDOW:
            WindowPage();
            break;
        case SETUP_KEYTYPE:
            KeyTypePage();
            break;
        case SETUP_TO_TITLE:
            // No input is read in this state, so the choice cannot be taken back while the fade
            // runs.
            if (g_FadeOutLevel == 0) {
                g_TitleState = TITLE_INIT;
                g_Scene = SCENE_TITLE;
            }
            break;
        case SETUP_START_STAGE:
            if (g_FadeOutLevel == 0) {
                g_GameState = GAME_STAGE_START;
                // The chosen stage is already in g_Stage; the run timer starts from zero whichever
                // stage that is.
                g_RunTime = 0;
                g_Scene = SCENE_GAME;
            }
            break;
        default:
            break;
    }
}
