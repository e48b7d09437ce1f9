#include "engine/backend/CoveredRows.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

using Spans = std::vector<std::pair<int, int>>; // [from, to) along x

// The runs of [x0, x1) that the covers spanning row y leave open in a band of `height` rows.
// A covered run is cut out where it reaches an edge of the band (that only shortens a piece)
// or saves kMinCutPixels; a band that would save less in all stays whole, unless it is
// covered all along.
Spans openRuns(int y, int height, int x0, int x1, const std::vector<SDL_Rect>& covers) {
    Spans covered;
    for (const SDL_Rect& cover : covers) {
        if (cover.y <= y && y < cover.y + cover.h && cover.w > 0) {
            covered.emplace_back(std::max(cover.x, x0), std::min(cover.x + cover.w, x1));
        }
    }
    std::sort(covered.begin(), covered.end());
    Spans open;
    int reached = x0;
    long saved = 0;
    const auto openUpTo = [&](int to) {
        if (to > reached) {
            open.emplace_back(reached, to);
        }
    };
    for (std::size_t i = 0; i < covered.size();) {
        const int from = covered[i].first;
        int to = covered[i].second;
        for (++i; i < covered.size() && covered[i].first <= to; ++i) {
            to = std::max(to, covered[i].second);
        }
        const long pixels = static_cast<long>(to - from) * height;
        if (to > from && (from <= x0 || to >= x1 || pixels >= CoveredRows::kMinCutPixels)) {
            openUpTo(from);
            reached = to;
            saved += pixels;
        }
    }
    openUpTo(x1);
    if (!open.empty() && saved < CoveredRows::kMinCutPixels) {
        return {{x0, x1}};
    }
    return open;
}

} // namespace

std::vector<SDL_Rect> CoveredRows::uncovered(const SDL_Rect& rect,
                                             const std::vector<SDL_Rect>& covers) {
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
    std::vector<SDL_Rect> pieces;
    Spans above;                  // the open runs of the band above, still growing downwards
    std::size_t firstOfAbove = 0; // its pieces in `pieces`
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int y = edges[band];
        const int height = edges[band + 1] - y;
        const Spans open = openRuns(y, height, rect.x, rect.x + rect.w, covers);
        if (open == above && !open.empty()) {
            for (std::size_t i = firstOfAbove; i < pieces.size(); ++i) {
                pieces[i].h += height;
            }
            continue;
        }
        firstOfAbove = pieces.size();
        for (const auto& [from, to] : open) {
            pieces.push_back({from, y, to - from, height});
        }
        above = open;
    }
    return pieces;
}

} // namespace engine
