#pragma once

#include <string>

namespace quenta {

// The two names of the invitation text, looked up by the business services (the organisation
// directory and the user's own card), which register them with HVSettings::setInviteNames.
class HVInviteNames {
public:
    virtual ~HVInviteNames() = default;

    // The name of the organisation member with that mobile number, empty when there is none.
    virtual std::string organizationMemberName(const std::string& mobile) const = 0;
    // The alias of the user's own card, empty when there is none.
    virtual std::string mySelfCardAlias() const = 0;
};

}  // namespace quenta
