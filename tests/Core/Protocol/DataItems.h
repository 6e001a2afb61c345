#pragma once

#include <memory>
#include <string>

#include "Core/Protocol/HVPTModelDataItem.h"

namespace quenta::test {

// A name and value pair as the group and user data messages carry them.
inline std::shared_ptr<HVPTModelDataItem> item(const std::string& name, const std::string& value) {
    auto made = std::make_shared<HVPTModelDataItem>();
    made->name = name;
    made->value = value;
    return made;
}

}  // namespace quenta::test
