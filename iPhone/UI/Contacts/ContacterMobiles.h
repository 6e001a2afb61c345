#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta::ContacterMobiles {

// The contacts' mobile numbers, comma-separated, in order (what stand-in screens record).
std::string joined(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts);

}  // namespace quenta::ContacterMobiles
