#pragma once
// The version label: its configured text is a format ({0} = the version), with " (editor)" in
// development mode; the screen reader reads its own format ("Version: {0}") with the version alone.
#include <string>
#include <utility>

#include "engine/scene/Component.h"

namespace earshot {

class VersionText : public engine::ComponentOf<VersionText> {
public:
    VersionText() = default;
    explicit VersionText(std::string spokenFormat) : spokenFormat(std::move(spokenFormat)) {}

protected:
    void Start() override;

private:
    std::string spokenFormat = "Version: {0}";
};

} // namespace earshot
