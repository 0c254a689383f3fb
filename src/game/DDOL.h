#pragma once
// Makes its object survive scene loads: the start-up object carries it, so the services on it live
// for the whole process. The object must be a root.
#include "engine/scene/Component.h"

namespace earshot {

class DDOL : public engine::ComponentOf<DDOL> {
protected:
    void Awake() override;
};

} // namespace earshot
