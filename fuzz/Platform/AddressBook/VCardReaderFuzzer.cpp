// Any bytes given to the vCard reader: reading must not crash, every person read has a record id
// of its own, and every text read is UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "Platform/AddressBook/VCardLines.h"
#include "Platform/AddressBook/VCardReader.h"

namespace {
void requireUtf8(const quenta::AddressBookText& text) {
    if (text && !quenta::VCardLines::isValidUtf8(*text)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = quenta::VCardReader::read(text);
    std::set<int32_t> ids;
    for (const auto& person : result.persons) {
        if (person.recordId <= 0 || !ids.insert(person.recordId).second) std::abort();
        requireUtf8(person.compositeName);
        for (const auto* field : {&person.firstName, &person.lastName, &person.organization, &person.note}) {
            requireUtf8(*field);
        }
        for (const auto& phone : person.phones) requireUtf8(phone.text);
    }
    return 0;
}
