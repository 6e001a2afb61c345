#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta::test {

// The contacts screens' fixture with the user's personal contacts: stored ones made from a name and
// ways, and cards as the service hands them for a group member.
class PersonalContactsFixture : public ContactsScreenFixture {
protected:
    ~PersonalContactsFixture() override;

    static std::shared_ptr<HVModelContactWay> way(int64_t type, const std::string& value, const std::string& name = "",
                                                  int64_t registered = 0);
    // A contact whose local card holds the name and the ways (not stored).
    static std::shared_ptr<HVModelContact> contact(const std::string& name, HVModelContactCard::WayList ways);
    // The contact stored; read back from the store.
    static std::shared_ptr<HVModelContact> store(const std::string& name, HVModelContactCard::WayList ways);
    // Stored contacts with one mobile each ("139100000NN").
    static void storeNamed(const std::vector<std::string>& names);
};

}  // namespace quenta::test
