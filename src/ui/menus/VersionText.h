#pragma once
// The version label: its configured text is a format ({0} = the version), with " (editor)" in
// development mode; the screen reader reads "Version: " and the version alone.
#include "engine/scene/Component.h"

namespace earshot {

class VersionText : public engine::ComponentOf<VersionText> {
protected:
    void Start() override;
};

} // namespace earshot
