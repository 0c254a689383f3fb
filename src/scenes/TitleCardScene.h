#pragma once
// Builds a stand-in page (a title, a line beneath it, a background) with its TitleCard.
namespace engine {
class World;
}

namespace earshot {

struct TitleCardPage;

void BuildTitleCard(engine::World& world, const TitleCardPage& page);

} // namespace earshot
