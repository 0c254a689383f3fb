/*
 * Turns the templates asset into a map from each enemy kind to the clips it is heard by, and
 * answers look-ups in it. Read walks the list entry by entry: no asset leaves the state Absent, a
 * fault in the text or its structure gives Broken with the message, and a full pass gives Read.
 * The map is empty for both Absent and Broken, so callers tell them apart by the state.
 */
#include "content/EnemyRoster.h"

#include "engine/resources/ResourceData.h"

namespace earshot {

EnemyRoster EnemyRoster::Read(const engine::Resources& content) {
    EnemyRoster roster;
    auto entry = content.Find("templates", "enemies", engine::AssetKind::Data);
    if (!entry) return roster;
    try {
        auto doc = engine::json::Parse(content.ReadText(*entry), entry->Label());
        auto list = doc.find("enemies");
        if (!doc.is_object() || list == doc.end() || !list->is_array())
            throw engine::json::MapError(entry->Label(), "enemies", "expected a list of enemy kinds");
        // Filled apart from the roster and moved in after the last entry, so a throw halfway
        // leaves a Broken roster with no kinds, not some of them.
        std::map<std::string, Clips, std::less<>> clips;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            const std::string key = "enemies[" + std::to_string(i) + "]";
            if (!e.is_object()) throw engine::json::MapError(entry->Label(), key, "expected an object");
            auto name = e.find("name");
            if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) continue;   // left out by the scene too
            Clips heard;
            auto loop = e.find("loop");
            if (loop != e.end() && loop->is_string() && !loop->get<std::string>().empty()) heard.push_back(*loop);
            auto friendPart = e.find("friend");
            if (heard.empty() && friendPart != e.end() && friendPart->is_object()) {
                auto noises = friendPart->find("teaDeliveryNoises");
                if (noises != friendPart->end() && noises->is_array()) {
                    for (const auto& n : *noises) {
                        if (n.is_string() && !n.get<std::string>().empty()) heard.push_back(n.get<std::string>());
                    }
                }
            }
            // The first entry of a name wins; a later one with the same name is dropped along with
            // its clips.
            clips.try_emplace(name->get<std::string>(), std::move(heard));
        }
        roster.clips = std::move(clips);
        roster.state = State::Read;
    } catch (const std::exception& e) {
        roster.state = State::Broken;
        roster.problem = e.what();
    }
    return roster;
}

EnemyRoster EnemyRoster::Of(std::map<std::string, Clips, std::less<>> clipsByKind) {
    EnemyRoster roster;
    roster.state = State::Read;
    roster.clips = std::move(clipsByKind);
    return roster;
}

EnemyRoster::Clips EnemyRoster::HeardBy(std::string_view kind) const {
    auto it = clips.find(kind);
    return it == clips.end() ? Clips{} : it->second;
}

} // namespace earshot
