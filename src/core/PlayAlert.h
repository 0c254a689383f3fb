#pragma once
// What happens in play that a player must hear at once, before anything else being said.
namespace earshot {

enum class PlayAlert {
    LaneCall,         // a trickster jumped to another lane; the value is its new Lane
    LifeLost,         // a life was lost and some remain; the value is the lives left
    BossVulnerable,   // a boss's shield broke: any spell hurts it for a while; the value is its Lane
};

} // namespace earshot
