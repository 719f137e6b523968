// Switch blocks: platforms that stand only while the switch countdown runs, and blink through
// its last second.
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/objects/switches.h"
#include "game/state.h"

namespace {

enum BlockState : std::uint16_t {
    BLOCK_INIT = 0,
    BLOCK_SOLID = 1,
    BLOCK_BLINKING = 2,
    BLOCK_OFF = 3,
};

// Positions count 256 steps to a pixel, so this is 21 pixels. An originY of 100 gives 25600 - 5376
// = 20224, which is pixel 79.
constexpr std::uint32_t kRaise = 21 * 256;
constexpr std::int16_t kBlinkFrom = 60;
constexpr std::uint16_t kSrcX = 368;
constexpr std::uint16_t kSrcY = 160;

void Solid(CObject* block) {
    block->hitClass = HIT_PLATFORM;
    block->state = BLOCK_SOLID;
}

void Off(CObject* block) {
    block->hitClass = HIT_NONE;
    block->state = BLOCK_OFF;
}

}  // namespace

void UpdateSwitchBlock(CObject* block) {
    const std::int16_t countdown = g_SwitchCountdown;
    switch (block->state) {
        case BLOCK_INIT:
            block->layer = LAYER_PLATFORM;
            block->airState = 1;  // follows the screen wave
            block->hitHalfWidth = 12;
            block->hitHeight = 12;
            block->facing = 1;
            block->y = block->nextY = static_cast<std::uint32_t>(block->originY) * 256 - kRaise;
            // Starts off even when the countdown is already running; the BLOCK_OFF case raises it
            // on the next update.
            Off(block);
            break;
        case BLOCK_SOLID:
            // Only the state changes here. The hit class stays HIT_PLATFORM, so a blinking block
            // still carries what stands on it until Off runs.
            if (countdown <= kBlinkFrom) block->state = BLOCK_BLINKING;
            break;
        case BLOCK_BLINKING:
            // A switch touched again during the blink lifts the countdown above 60 and makes the
            // block solid again. The two tests cannot both hold, since 0 is not above 60.
            if (countdown > kBlinkFrom) Solid(block);
            if (countdown == 0) Off(block);
            break;
        case BLOCK_OFF:
            // A block raised with 60 or less left is solid for one update and then starts to
            // blink.
            if (countdown != 0) Solid(block);
            break;
        default:
            break;
    }
}

void DrawSwitchBlock(CObject* block) {
    if (block->spriteReady == 0) {
        block->spriteWidth = 32;
        block->spriteHeight = 16;
        block->srcX = kSrcX;
        block->srcY = kSrcY;
        block->spriteReady = 1;
        return;
    }
    // While blinking, counter values 0 and 1 of each four draw the block, 2 and 3 leave it out.
    const bool shown = block->state == BLOCK_INIT || block->state == BLOCK_SOLID ||
                       (block->state == BLOCK_BLINKING && (block->animCounter & 3) < 2);
    if (shown) {
        g_Graphics.effect.DrawSprite(TEX_UNITS, block->screenX - 16, block->screenY - 16,
                                     block->srcX, block->srcY, block->spriteWidth,
                                     block->spriteHeight, block->facing);
    }
    // The blink stands still during fades and the pause, because its counter does.
    if (g_FadeOutLevel == 0 && g_FadeInLevel == 0 && g_GameState != GAME_PAUSE)
        block->animCounter += 1;
}
