#pragma once
// A red edge around the screen when a life is lost: bright at once, fading over a moment. It is
// information, not decoration, so it shows in every look (reduced motion too).
#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"
#include "engine/events/Event.h"
#include "engine/scene/Weak.h"

namespace earshot {

class Player;

class DamageEdge : public engine::ComponentOf<DamageEdge, engine::Renderer> {
public:
    static constexpr engine::Color COLOUR{0.9f, 0.08f, 0.05f, 1};
    static constexpr float THICKNESS = 0.05f;   // of the screen's width, on each side

    struct Settings {
        Player* player = nullptr;
        float duration = 0.7f;   // seconds of game time
    };
    DamageEdge() { ReceiveUpdates(true); }
    explicit DamageEdge(Settings s) : settings(s) { ReceiveUpdates(true); }

    void Draw(engine::Canvas& canvas) override;
    bool Showing() const { return remaining > 0; }

protected:
    void Awake() override { SetSortOrder(30); }
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    Settings settings;
    engine::Weak<Player> player;
    engine::ListenerHandle listener;
    float remaining = 0;
};

} // namespace earshot
