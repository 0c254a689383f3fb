#pragma once
// What each swipe does, written once: the place in the spell order a first swipe chooses, and the
// lane a second swipe casts into (Up is the middle lane; Down casts nowhere). The spellcaster reads
// swipes through it and the bot makes its swipes from it, so the two always agree.
#include <array>
#include <cstddef>
#include <optional>

#include "core/Lane.h"
#include "core/SwipeDirection.h"

namespace earshot {

class SwipeMap {
public:
    static constexpr std::size_t SPELL_SLOTS = 4;

    // The place in the spell order the swipe chooses; none for no swipe.
    static constexpr std::optional<std::size_t> SpellSlot(SwipeDirection swipe) {
        for (std::size_t i = 0; i < ROWS.size(); ++i) {
            if (ROWS[i].swipe == swipe) return i;
        }
        return std::nullopt;
    }
    // The swipe that chooses the spell at that place in the order.
    static constexpr SwipeDirection ChoosingSwipe(std::size_t slot) {
        return slot < ROWS.size() ? ROWS[slot].swipe : SwipeDirection::None;
    }
    // The lane the swipe casts into; none for Down and for no swipe.
    static constexpr std::optional<Lane> CastLane(SwipeDirection swipe) {
        for (const Row& row : ROWS) {
            if (row.swipe == swipe) return row.lane;
        }
        return std::nullopt;
    }
    // The swipe that casts into the lane.
    static constexpr SwipeDirection CastingSwipe(Lane lane) {
        for (const Row& row : ROWS) {
            if (row.lane == lane) return row.swipe;
        }
        return SwipeDirection::None;
    }

private:
    struct Row {
        SwipeDirection swipe;
        std::optional<Lane> lane;
    };
    // In spell-order place: Up chooses the first spell, Right the second, Down the third, Left the last.
    static constexpr std::array<Row, SPELL_SLOTS> ROWS{{{SwipeDirection::Up, Lane::Middle},
                                                        {SwipeDirection::Right, Lane::Right},
                                                        {SwipeDirection::Down, std::nullopt},
                                                        {SwipeDirection::Left, Lane::Left}}};
};

} // namespace earshot
