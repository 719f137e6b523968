/*
 * Fills a table of the cheapest way from each map cell to the target, using Dijkstra's algorithm
 * run backwards from the target. The constructor does all the work from the map loaded at that
 * time, and At only looks the answer up, so a changed map needs a new field. Cells that cannot
 * reach the target keep kFar.
 */
#include "distance_field.h"

#include <functional>
#include <queue>
#include <unordered_map>

#include "game/collision.h"
#include "game/state.h"

namespace stagerun {

DistanceField::DistanceField(std::uint32_t targetCol, std::uint32_t targetRow,
                             const std::vector<CellLink>& links,
                             const std::vector<std::uint8_t>& danger)
    : width_(g_MapWidth),
      height_(g_MapHeight),
      targetCol_(targetCol),
      targetRow_(targetRow),
      cells_(static_cast<std::size_t>(width_) * height_, kFar) {
    if (g_Map == nullptr || targetCol >= width_ || targetRow >= height_) return;
    // Walked backwards from the target: reaching a door's far side reaches the door.
    std::unordered_multimap<std::uint32_t, std::uint32_t> entrances;
    // Keyed by the far side, as the search runs backwards; a multimap, since several doors may
    // lead to one cell.
    for (const CellLink& l : links) {
        if (l.fromCol < width_ && l.fromRow < height_ && l.toCol < width_ && l.toRow < height_)
            entrances.emplace(l.toCol + l.toRow * width_, l.fromCol + l.fromRow * width_);
    }
    const auto stepInto = [&danger](std::uint32_t cell) {
        return cell < danger.size() && danger[cell] != 0 ? kDangerousStep : 1;
    };
    using Entry = std::pair<std::uint32_t, std::uint32_t>;  // steps, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const std::uint32_t start = targetCol + targetRow * width_;
    cells_[start] = 0;
    queue.push({0, start});
    while (!queue.empty()) {
        const auto [steps, i] = queue.top();
        queue.pop();
        // A cell is queued again whenever a cheaper way to it turns up, so an entry whose cost no
        // longer matches is out of date.
        if (steps != cells_[i]) continue;
        const std::uint32_t col = i % width_, row = i / width_;
        // At a map edge the cell stands in for its missing neighbour; the cost test below then
        // rejects it, as a step costs at least 1.
        std::vector<std::uint32_t> next = {col > 0 ? i - 1 : i, col + 1 < width_ ? i + 1 : i,
                                           row > 0 ? i - width_ : i,
                                           row + 1 < height_ ? i + width_ : i};
        const auto [from, to] = entrances.equal_range(i);
        for (auto e = from; e != to; ++e) next.push_back(e->second);
        for (std::uint32_t n : next) {
            if (g_Map[n] >= TILE_SOLID) continue;
            // Walked backwards: the step is from n into i.
            const std::uint32_t through = steps + stepInto(i);
            if (through >= cells_[n]) continue;
            cells_[n] = through;
            queue.push({through, n});
        }
    }
}

std::uint32_t DistanceField::At(std::uint32_t col, std::uint32_t row) const {
    if (col >= width_ || row >= height_) return kFar;
    return cells_[col + row * width_];
}

}  // namespace stagerun
