#include "engine/backend/CoveredRows.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// True when the covers that span row y leave no gap between x0 and x1.
bool rowCovered(int y, int x0, int x1, const std::vector<SDL_Rect>& covers,
                std::vector<std::pair<int, int>>& spans) {
    spans.clear();
    for (const SDL_Rect& cover : covers) {
        if (cover.y <= y && y < cover.y + cover.h && cover.w > 0) {
            spans.emplace_back(cover.x, cover.x + cover.w);
        }
    }
    std::sort(spans.begin(), spans.end());
    int reached = x0;
    for (const auto& [from, to] : spans) {
        if (from > reached) {
            break;
        }
        reached = std::max(reached, to);
    }
    return reached >= x1;
}

} // namespace

SDL_Rect CoveredRows::uncovered(const SDL_Rect& rect, const std::vector<SDL_Rect>& covers) {
    // What covers a row changes only at the covers' top and bottom edges, so one row tells
    // for the band up to the next edge.
    std::vector<int> edges{rect.y, rect.y + rect.h};
    for (const SDL_Rect& cover : covers) {
        for (const int edge : {cover.y, cover.y + cover.h}) {
            if (edge > rect.y && edge < rect.y + rect.h) {
                edges.push_back(edge);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    const int x1 = rect.x + rect.w;
    std::size_t top = 0;
    std::size_t bottom = edges.size() - 1;
    while (top < bottom && rowCovered(edges[top], rect.x, x1, covers, spans)) {
        ++top;
    }
    while (bottom > top && rowCovered(edges[bottom] - 1, rect.x, x1, covers, spans)) {
        --bottom;
    }
    return {rect.x, edges[top], rect.w, edges[bottom] - edges[top]};
}

} // namespace engine
