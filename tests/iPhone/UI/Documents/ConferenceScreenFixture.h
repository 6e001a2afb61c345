#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Model/HVModelAudioConference.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/ConferenceDesk.h"

namespace quenta::test {

// A signed-in user with the service's conference desk, whose pushes reach the conference requests.
class ConferenceScreenFixture : public SignedInScreenFixture {
protected:
    struct Person {
        std::string name;
        std::string phone;
        int moderator = 0;
    };

    ConferenceScreenFixture();

    // A running conference made through the service with these members (the desk calls them all),
    // stored here; answers the stored conference.
    std::shared_ptr<HVModelAudioConference> createConference(const std::vector<Person>& people,
                                                             std::optional<int64_t> qunId = std::nullopt,
                                                             int64_t elapse = 0, const std::string& memberDTMF = "");
    // The stored member id of the phone in the conference.
    int64_t memberIdOf(int64_t conId, const std::string& phone) const;
    // The service's event for the member, waited for until the store holds its change.
    void memberEvent(int64_t conId, const std::string& phone, const std::string& event);
    // The bodies of the requests of that command the service received.
    std::vector<nlohmann::json> bodiesOf(uint32_t command) const;
    void waitForFrames(uint32_t command, size_t count);

    service::ConferenceDesk conferences{service, desk};
};

}  // namespace quenta::test
