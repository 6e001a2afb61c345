#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

// The chooser's side of the organisation tree in select mode: what the directory store's
// selection marks give as chosen people. The tree view that serves as the chooser's organisation
// source answers its counting operations with these.
namespace HVOrganizationSelection {

// The most organisation members one choice hands over.
inline constexpr uint32_t kMaxSelectMembers = 1001;
inline constexpr const char* kSegmentTitle = "企业通讯录";

// The selected member rows of the tree, counted by the store's index: a person placed in two
// branches counts twice, a member without a mobile number counts.
int32_t selectContacterCount();
// One new record (organisation member) per distinct selected member that has a mobile number; at
// most kMaxSelectMembers members are read.
std::vector<std::shared_ptr<HVModelUniversalContacter>> selectContacters();
// The distinct selected members; above kMaxSelectMembers a choice cannot hand them all over.
uint32_t distinctSelectedMembers();

}  // namespace HVOrganizationSelection

}  // namespace quenta
