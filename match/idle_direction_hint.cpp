/*
 * Plays a repeating wave of small nudges across the board by moving only the pieces' local
 * positions. IdleItemsDirection loops for as long as there is a controller: it sorts the pieces
 * into groups, starts a DirectionAnimation for each piece of a group, and goes on to the next
 * group at the first report. Each animation takes its position from nudgeOffset and puts the piece
 * back at rest when it ends. The two routines share only the `reported` flag, which every way out
 * of an animation sets once it has begun.
 */
#include "match/idle_direction_hint.h"

#include <algorithm>
#include <vector>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "platform/time.h"
#include "play/play_state.h"

namespace orv {

Vec2 IdleDirectionHint::nudgeOffset(Vec2 direction, double elapsed) {
    const double half = kNudgeSeconds * 0.5;
    double t = std::clamp(elapsed, 0.0, kNudgeSeconds);
    // The way back mirrors the way out: 0.4 s counts as 0.1 s, and both give 0.1 / 0.25 * 0.1 =
    // 0.04 units.
    if (t > half) t = kNudgeSeconds - t;  // back and forth after the last key
    const auto k = static_cast<float>(t / half) * kNudgeDistance;
    return {direction.x * k, direction.y * k};
}

Routine IdleDirectionHint::IdleItemsDirection() {
    PlayState* lm = PlayState::THIS;
    FieldBoard* board = lm ? lm->field() : nullptr;
    if (!board) co_return;
    std::vector<Vec2> directions;
    for (Square* sq : board->GetSquares())
        if (std::find(directions.begin(), directions.end(), sq->direction) == directions.end())
            directions.push_back(sq->direction);
    // With a single direction, or no squares at all, the routine ends for good.
    if (directions.size() < 2) co_return;

    while (true) {
        co_await wait(3.0);
        lm = PlayState::THIS;
        if (!lm) co_return;
        if (lm->gameStatus() != GameState::Playing || lm->findMatchesStarted) {
            co_await wait(1.0);
            // Back to the 3 s wait, so a busy board is looked at again after 4 s in all.
            continue;
        }
        board = lm->field();
        if (!board) continue;

        // Group the pieces by their square's group, in the order the groups first appear.
        struct Group {
            const Square* key;  // the group's first square; null for squares without a group
            std::vector<Handle<Item>> pieces;
            int num = 0;
        };
        std::vector<Group> groups;
        for (Item* it : board->GetItems(false, nullptr, true)) {
            Square* sq = it->square.get();
            if (!sq) continue;
            const Square* key = sq->squaresGroup.empty() ? nullptr : sq->squaresGroup.front();
            auto g = std::find_if(groups.begin(), groups.end(), [key](const Group& x) { return x.key == key; });
            if (g == groups.end()) {
                groups.push_back({key, {}, sq->orderInSequence});
                g = groups.end() - 1;
            }
            g->pieces.emplace_back(it);
            // The group ranks by its highest order: pieces at 2, 5 and 3 give 5, and it goes
            // before a group with 4.
            g->num = std::max(g->num, sq->orderInSequence);
        }
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.num > b.num; });

        for (const Group& g : groups) {
            lm = PlayState::THIS;
            if (!lm) co_return;
            // Shared because the nudges outlive this pass: the wave moves on while they still run.
            auto reported = std::make_shared<bool>(false);
            int started = 0;
            for (const Handle<Item>& p : g.pieces)
                if (p && !p->destroying) {
                    // Run on the controller, so that a piece that leaves still reports.
                    lm->host().startRoutine(DirectionAnimation(p, reported));
                    ++started;
                }
            // With no nudge started nobody would set the flag, and the wait would never end.
            if (started) {
                // Named, not a temporary: GCC 12 destroys a capturing lambda made inside a
                // co_await expression twice.
                auto firstReport = until([reported] { return *reported; });
                co_await firstReport;
            }
        }
        co_await wait(1.0);
    }
}

Routine IdleDirectionHint::DirectionAnimation(Handle<Item> piece, std::shared_ptr<bool> reported) {
    if (!piece || !piece->square) {
        *reported = true;
        co_return;
    }
    const Vec3 rest = piece->transform().localPosition();
    const Vec2 direction = piece->square->direction;
    const double start = Time::timeExact();
    double elapsed = 0;
    while (elapsed < kNudgeSeconds) {
        Item* p = piece.get();
        const bool blocked = PlayState::THIS && PlayState::THIS->DragBlocked();
        if (!p || !p->square || p->falling || p->needFall || p->destroying || p->destroyNext || blocked) {
            if (p) p->transform().setLocalPosition(rest);
            *reported = true;
            co_return;
        }
        // Reports after 0.05 s, a tenth of the nudge, so neighbouring groups overlap instead of
        // taking turns.
        if (elapsed > kNudgeSeconds / 10) *reported = true;
        elapsed = Time::timeExact() - start;
        const Vec2 off = nudgeOffset(direction, elapsed);
        p->transform().setLocalPosition(Vec3(rest.x + off.x, rest.y + off.y, rest.z));
        co_await nextFixedUpdate();
    }
    if (Item* p = piece.get()) p->transform().setLocalPosition(rest);
    *reported = true;
}

}  // namespace orv
