/*
 * Searches a graph whose nodes are states of the standing hero and whose edges are simulated
 * moves, each carrying the coins it touched. Starting from the first landing, it plays the fixed
 * list of moves from each place it takes up and adds the landings that are new; moves that fail
 * leave no edge. When the search is over, a second pass walks the edges backwards from the end
 * point to find the places that can still finish. That pass needs the finished graph, since a
 * place may get its way to the end long after it was found.
 */
#include "tools/levels/check/Reachability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace levelcheck {

namespace {

constexpr int kMaxFrames = 900; // a move that has not landed by then is given up

Control controlOf(int dir) {
    return dir < 0 ? Control::Left : Control::Right;
}

void hold(HeroState& hero, int& held, int dir) {
    // Holding on in the same direction must change nothing, or the boost carried over from the
    // last move would be lost.
    if (held == dir) {
        return;
    }
    if (held != 0) {
        // Release comes before press because it zeroes the speed and boost: a turn starts from
        // rest.
        HeroSim::release(hero, controlOf(held));
    }
    if (dir != 0) {
        HeroSim::press(hero, controlOf(dir));
    }
    held = dir;
}

// Places within 16 pixels, with about the same boost, count as one.
std::uint64_t placeKey(const HeroState& hero, int held) {
    // x 259 and 271 both give 16 and share a place, while 272 gives 17. The first state to arrive
    // stands for later ones with the same key, so the search is an approximation.
    const auto x = static_cast<std::int64_t>(std::floor(hero.x / 16));
    const auto y = static_cast<std::int64_t>(std::floor(hero.y));
    // Standing still, part way up to speed, or near full speed.
    const float speed = std::fabs(hero.boost);
    // The sign keeps runs to the left and right apart: boost 1.2 gives 1, boost -3 gives -2.
    const std::int64_t boost = (speed < 0.5f   ? 0
                                : speed < 2.5f ? 1
                                               : 2) *
                               (hero.boost < 0 ? -1 : 1);
    // The offsets keep the parts from being negative when shifted: held + 1 (0 to 2) fills bits 0
    // and 1, boost + 8 (6 to 10) starts at bit 2, y at bit 12 and x at bit 36.
    return (static_cast<std::uint64_t>(x + (1 << 20)) << 36) ^
           (static_cast<std::uint64_t>(y + (1 << 14)) << 12) ^
           (static_cast<std::uint64_t>(boost + 8) << 2) ^ static_cast<std::uint64_t>(held + 1);
}

} // namespace

std::vector<Reachability::Move> Reachability::moves() {
    std::vector<Move> list;
    // The way on is to the right: moves to the left (back for a coin, a run-up) are fewer.
    const std::vector<int> walks[2] = {{0, 12}, {0, 4, 12, 30, 71}};
    // A jump tops out after 29 frames, so second jumps at 26 and 30 come just before and just
    // after its highest point.
    const std::vector<int> seconds[2] = {{0, 12, 26}, {0, 4, 12, 20, 26, 30}};
    const std::vector<int> letGos[2] = {{0}, {0, 10, 24}};
    for (int dir : {1, -1}) {
        const int way = dir > 0 ? 1 : 0;
        for (int walk : walks[way]) {
            for (int second : seconds[way]) {
                for (int letGo : letGos[way]) {
                    Move m;
                    m.dir = dir;
                    m.walk = walk;
                    m.second = second;
                    m.letGo = letGo;
                    list.push_back(m);
                }
            }
        }
        for (int walk : {8, 32}) {
            for (bool keep : {true, false}) {
                Move m;
                m.dir = dir;
                m.walk = walk;
                m.jump = false;
                m.keep = keep;
                list.push_back(m);
            }
        }
        // dir stays 0, so play lets go of any held direction first: the hero goes straight up and
        // starts to steer only at lateAt.
        for (int lateAt : {4, 14, 26}) {
            for (int second : {0, 10, 24}) {
                Move m;
                m.lateDir = dir;
                m.lateAt = lateAt;
                m.second = second;
                list.push_back(m);
            }
        }
    }
    return list;
}

Reachability::Landing Reachability::play(HeroState hero, int held, const Move& move) const {
    Landing landing;
    landing.furthestX = hero.x;
    const int takeoff = move.walk;
    for (int t = 0; t < kMaxFrames; ++t) {
        if (t == 0) {
            hold(hero, held, move.dir);
        }
        if (move.jump) {
            const int air = t - takeoff;
            // Pressed before the step, so the jump acts in this same frame. The release one frame
            // later clears a request that was not used up, so that it cannot fire in a later move.
            if (air == 0 || (move.second > 0 && air == move.second)) {
                HeroSim::press(hero, Control::Jump);
            } else if (air == 1 || (move.second > 0 && air == move.second + 1)) {
                HeroSim::release(hero, Control::Jump);
            }
            if (move.letGo > 0 && air == move.letGo) {
                hold(hero, held, 0);
            }
            if (move.lateDir != 0 && air == move.lateAt) {
                hold(hero, held, move.lateDir);
            }
        } else if (t == move.walk && !move.keep) {
            hold(hero, held, 0);
        }
        const StepResult step = sim_.step(hero, &landing.coins);
        landing.furthestX = std::max(landing.furthestX, hero.x);
        if (step.outcome != Outcome::Playing) {
            landing.outcome = step.outcome;
            return landing;
        }
        // Landings before this frame do not end the move, as a second jump or late steering is
        // still to come: walk 12 and second 20 give 33. The extra 1 lets the jump be released
        // before the state is stored.
        const int settleAfter =
            move.jump ? takeoff + std::max(move.second, move.lateAt) + 1 : move.walk;
        if (t >= settleAfter && step.landed && !hero.jumping) {
            landing.outcome = Outcome::Playing;
            landing.hero = hero;
            landing.held = held;
            return landing;
        }
    }
    return landing; // never landed: counted as lost
}

Reachability::Result Reachability::explore(bool everything) const {
    struct Place {
        HeroState hero;
        int held;
    };
    struct Edge {
        int to; // -1: the end point
        std::vector<Cell> coins;
    };
    Result result;
    const std::vector<Move> list = moves();
    std::vector<Place> places;
    std::vector<std::vector<Edge>> edges;
    std::unordered_map<std::uint64_t, int> known;
    // Furthest right first: a level that can be finished usually is found at once.
    std::priority_queue<std::pair<float, int>> open;

    auto visit = [&](const HeroState& hero, int held) {
        const std::uint64_t key = placeKey(hero, held);
        auto it = known.find(key);
        if (it != known.end()) {
            return it->second;
        }
        const int id = static_cast<int>(places.size());
        known.emplace(key, id);
        places.push_back({hero, held});
        edges.emplace_back();
        open.push({hero.x, id});
        return id;
    };

    // The hero drops from where the map puts it before it can act.
    const Landing first = play(sim_.start(), 0, Move{0, 0, false, 0, 0, 0, 0, true});
    result.furthestX = first.furthestX;
    if (first.outcome == Outcome::Playing) {
        visit(first.hero, 0);
    }
    result.completed = first.outcome == Outcome::Completed;
    // Tested between places, so even when the search may stop early the current place has its
    // whole list of moves played.
    while (!open.empty() && (everything || !result.completed)) {
        const int id = open.top().second;
        open.pop();
        for (const Move& move : list) {
            // A copy, because visit can grow places and move its elements. For the same reason
            // edges is indexed afresh after visit has run.
            const Place from = places[static_cast<std::size_t>(id)];
            Landing landing = play(from.hero, from.held, move);
            if (landing.outcome == Outcome::Failed) {
                continue;
            }
            result.furthestX = std::max(result.furthestX, landing.furthestX);
            // A coin stays in the simulated map: probes meet it in frame after frame.
            std::sort(landing.coins.begin(), landing.coins.end());
            landing.coins.erase(std::unique(landing.coins.begin(), landing.coins.end()),
                                landing.coins.end());
            landing.coins.shrink_to_fit();
            result.coinsTouched.insert(landing.coins.begin(), landing.coins.end());
            // Stays -1 for a run that passes the end point, which has no standing place of its
            // own; the pass below starts from such edges.
            int to = -1;
            if (landing.outcome == Outcome::Completed) {
                result.completed = true;
            } else {
                to = visit(landing.hero, landing.held);
            }
            edges[static_cast<std::size_t>(id)].push_back({to, std::move(landing.coins)});
        }
    }
    result.standingPlaces = static_cast<int>(places.size());

    // Places from which the end can still be reached, found backwards from the end.
    std::vector<std::vector<int>> into(places.size());
    std::vector<int> todo;
    std::vector<bool> finishes(places.size(), false);
    for (std::size_t id = 0; id < places.size(); ++id) {
        for (const Edge& edge : edges[id]) {
            // Turns the edges round: into[b] lists the places with a move that lands at b, as
            // often as there are such moves.
            if (edge.to >= 0) {
                into[static_cast<std::size_t>(edge.to)].push_back(static_cast<int>(id));
            } else if (!finishes[id]) {
                finishes[id] = true;
                todo.push_back(static_cast<int>(id));
            }
        }
    }
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        for (int from : into[static_cast<std::size_t>(id)]) {
            // Marking a place as it is pushed puts it on the list at most once, so places that
            // lead to each other in a circle cannot keep this going.
            if (!finishes[static_cast<std::size_t>(from)]) {
                finishes[static_cast<std::size_t>(from)] = true;
                todo.push_back(from);
            }
        }
    }
    for (std::size_t id = 0; id < places.size(); ++id) {
        for (const Edge& edge : edges[id]) {
            // The place a move leads to decides. A coin taken on a jump into a pit with no way out
            // counts as touched, but not here, even if the jump began at a place that can finish.
            if (edge.to < 0 || finishes[static_cast<std::size_t>(edge.to)]) {
                result.coinsOnFinishingRuns.insert(edge.coins.begin(), edge.coins.end());
            }
        }
    }
    return result;
}

} // namespace levelcheck
