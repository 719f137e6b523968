#include "distance_field.h"

#include <deque>
#include <unordered_map>

#include "game/collision.h"
#include "game/state.h"

namespace stagerun {

DistanceField::DistanceField(std::uint32_t targetCol, std::uint32_t targetRow,
                             const std::vector<CellLink>& links)
    : width_(g_MapWidth),
      height_(g_MapHeight),
      targetCol_(targetCol),
      targetRow_(targetRow),
      cells_(static_cast<std::size_t>(width_) * height_, kFar) {
    if (g_Map == nullptr || targetCol >= width_ || targetRow >= height_) return;
    // Walked backwards from the target: reaching a door's far side reaches the door.
    std::unordered_multimap<std::uint32_t, std::uint32_t> entrances;
    for (const CellLink& l : links) {
        if (l.fromCol < width_ && l.fromRow < height_ && l.toCol < width_ && l.toRow < height_)
            entrances.emplace(l.toCol + l.toRow * width_, l.fromCol + l.fromRow * width_);
    }
    std::deque<std::uint32_t> queue;
    const std::uint32_t start = targetCol + targetRow * width_;
    cells_[start] = 0;
    queue.push_back(start);
    while (!queue.empty()) {
        const std::uint32_t i = queue.front();
        queue.pop_front();
        const std::uint32_t col = i % width_, row = i / width_;
        std::vector<std::uint32_t> next = {col > 0 ? i - 1 : i, col + 1 < width_ ? i + 1 : i,
                                           row > 0 ? i - width_ : i,
                                           row + 1 < height_ ? i + width_ : i};
        const auto [from, to] = entrances.equal_range(i);
        for (auto e = from; e != to; ++e) next.push_back(e->second);
        for (std::uint32_t n : next) {
            if (cells_[n] != kFar || g_Map[n] >= TILE_SOLID) continue;
            cells_[n] = cells_[i] + 1;
            queue.push_back(n);
        }
    }
}

std::uint32_t DistanceField::At(std::uint32_t col, std::uint32_t row) const {
    if (col >= width_ || row >= height_) return kFar;
    return cells_[col + row * width_];
}

}  // namespace stagerun
