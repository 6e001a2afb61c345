#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta::test {

// A person as the choosers hand them to the group and conference creation screens: a name and a
// mobile number (either may be empty).
inline std::shared_ptr<HVModelUniversalContacter> contact(const std::string& name, const std::string& mobile) {
    return HVModelUniversalContacter::initWithName(name, mobile);
}

}  // namespace quenta::test
