#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelContactWay.h"

namespace quenta::test {

// A contact way of the type, label and value, with no ids or marks.
inline std::shared_ptr<HVModelContactWay> wayOf(int64_t type, const std::string& name, const std::string& value) {
    auto way = std::make_shared<HVModelContactWay>();
    way->setType(type);
    way->setName(name);
    way->setValue(value);
    return way;
}

}  // namespace quenta::test
