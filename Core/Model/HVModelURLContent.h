#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelURLContentItem.h"

namespace quenta {

// The preview of a link carried by a link message: the items of the JSON list fetched for it.
class HVModelURLContent {
public:
    std::vector<std::shared_ptr<const HVModelURLContentItem>> items;

    // Replaces the items with those of a JSON list, in order (entries that are not objects are
    // skipped); an argument that is not a list changes nothing.
    void parseJsonData(const nlohmann::json& list);
};

}  // namespace quenta
