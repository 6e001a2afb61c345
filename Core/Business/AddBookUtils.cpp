/*
 * Turns an address book phone label into a display name and a contact-way type code. Both public
 * functions go through one lookup in a constant table, so the name and the code of a label come
 * from the same row. A label that is absent or has no row gets the other-telephone pair.
 */
#include "Core/Business/AddBookUtils.h"

#include <array>
#include <string_view>

#include "Core/Model/HVModelContactWay.h"
#include "Platform/AddressBook/AddressBookPerson.h"

namespace quenta::AddBookUtils {

namespace {
struct LabelEntry {
    std::string_view label;
    const char* name;
    int64_t type;
};

constexpr const char* kOtherTelephone = "其它电话";

constexpr std::array<LabelEntry, 9> kLabels{{
    {AddressBookLabels::kWork, "办公电话", HVModelContactWay::kTypeOffice},
    {AddressBookLabels::kHome, "家庭电话", HVModelContactWay::kTypeHome},
    {AddressBookLabels::kOther, kOtherTelephone, HVModelContactWay::kTypeOtherTelephone},
    {AddressBookLabels::kPager, kOtherTelephone, HVModelContactWay::kTypeOtherTelephone},
    {AddressBookLabels::kMobile, "手机", HVModelContactWay::kTypeMobile},
    {AddressBookLabels::kIPhone, "手机", HVModelContactWay::kTypeMobile},
    {AddressBookLabels::kMain, "固定电话", HVModelContactWay::kTypeFixedLine},
    {AddressBookLabels::kHomeFax, "传真", HVModelContactWay::kTypeFax},
    {AddressBookLabels::kWorkFax, "传真", HVModelContactWay::kTypeFax},
}};

// The first row whose label equals the text byte for byte, so a different letter case finds
// nothing. The pointer leads into the constant table and stays valid for the whole run; callers
// must handle null.
const LabelEntry* entryOf(const Text& label) {
    if (!label) return nullptr;
    for (const auto& entry : kLabels) {
        if (entry.label == *label) return &entry;
    }
    return nullptr;
}
}  // namespace

std::string convertMobileLabelToHVLabel(const Text& label) {
    const auto* entry = entryOf(label);
    return entry ? entry->name : kOtherTelephone;
}

int64_t getHVTypeOfMobileLabel(const Text& label) {
    const auto* entry = entryOf(label);
    return entry ? entry->type : HVModelContactWay::kTypeOtherTelephone;
}

}  // namespace quenta::AddBookUtils
