#pragma once

#include <string>

#include "Core/Model/RecordTypes.h"

namespace quenta::OrganizationPaths {

// A member's department: the branch path ("Top-Sales-East") without the organisation's top branch
// ("Sales-East"); empty when the path holds no "-" or is absent.
std::string department(const Text& branchPath);

// The detail line of a member found by a search: the department and the position joined by "-",
// the department alone without a position, the position alone without a department.
std::string searchDetail(const Text& branchPath, const Text& position);

}  // namespace quenta::OrganizationPaths
