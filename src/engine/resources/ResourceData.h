#pragma once
// How Resources reads a data asset into a record: the JSON mapper over the asset's text. Included by
// the files that load data (LoadData, LoadAllData, ReadData); a call without it fails to link with an
// undefined Resources::ReadData.
#include "engine/json/JsonMapper.h"
#include "engine/resources/Resources.h"

namespace engine {

template <class T> T Resources::ReadData(const AssetEntry& entry) const {
    T out{};
    json::Fill(ReadTranslatedData(entry), out, entry.Label());
    return out;
}

} // namespace engine
