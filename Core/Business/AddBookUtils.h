#pragma once

#include <cstdint>
#include <string>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The system's names and contact-way type codes of the address book's phone labels.
namespace AddBookUtils {

// "办公电话", "家庭电话", "其它电话", "手机", "固定电话" or "传真"; "其它电话" for any other label.
std::string convertMobileLabelToHVLabel(const Text& label);
// 4 work, 3 home, 1 mobile, 2 main, 5 fax, 99 any other label.
int64_t getHVTypeOfMobileLabel(const Text& label);

}  // namespace AddBookUtils

}  // namespace quenta
