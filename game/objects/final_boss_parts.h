// What the final boss's fight and its defeat share: the small moves and draws of its records,
// and the defeated second phase that ends in the figure.
#pragma once

#include <cstdint>

#include "game/object.h"

namespace final_boss {

constexpr std::int32_t kScreenCentre = 160;

std::uint16_t Px(std::uint32_t fixed);
// The speed toward the side the record faces.
std::int16_t TowardFacing(const CObject* o, std::int16_t speed);
// The pixel just above the working feet lies in rock.
bool FeetInSolid(const CObject* o);
// The working position moved by the speeds.
void Move(CObject* o);
// A frame of TEX_UNITS with its bottom centre on the record's screen position.
void DrawFrame(const CObject* o, int srcX, int srcY, int width, int height, int flip);
void PrepareSprite(CObject* o, std::uint16_t width, std::uint16_t height);

// Phase 2 beaten, each frame: the smoke, the player handed to the ending walk once it stands,
// then the defeated figure and the dropped piece.
void UpdateSmoke(CObject* boss);

}  // namespace final_boss
