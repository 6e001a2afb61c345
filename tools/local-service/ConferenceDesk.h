#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The telephone conferences the service runs: creation (15101, running at once), the conferences
// of a group or of all groups (15102), one conference (15103), invitations (15104), control of a
// conference (15105: "end") and of a member (15106), the page older than a known conference
// (15107) and the call records (15108): a member's record is written when it hangs up or is
// removed, and for everyone still called or in the conference when it ends. A change is pushed to the open connections as a
// conference event (15201) or a member event (15202): a member's control and the end of a
// conference are pushed after their answer. Requests need a signed-in session. Handlers
// run on the service's run loop; the event operations may be called from any thread.
class ConferenceDesk {
public:
    ConferenceDesk(LocalService& service, SessionDesk& sessions);

    // The stored conference with its members (null when unknown).
    nlohmann::json conference(int64_t conId) const;
    // The member's event as the service pushes it, its stored state changed as the event says.
    void memberEvent(int64_t conId, int64_t memberId, const std::string& event);
    void conferenceEvent(int64_t conId, const std::string& event);

private:
    struct Conference {
        nlohmann::json body;                  // without the members
        std::map<int64_t, nlohmann::json> members;  // by member id
        std::vector<nlohmann::json> records;
    };

    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> create(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> controlMember(Conference& conference, const nlohmann::json& body);
    // Under the lock: the member's call record, as it leaves the conference.
    void recordParticipation(Conference& conference, int64_t memberId);
    // Under the lock: adds the members given, with new ids.
    void invite(Conference& conference, const nlohmann::json& members);
    // Under the lock: the member's change for an event (none for an unknown event).
    static void apply(nlohmann::json& member, const std::string& event);
    nlohmann::json bodyOf(const Conference& conference) const;

    LocalService& service_;
    mutable std::mutex mutex_;
    std::map<int64_t, Conference> conferences_;  // by id
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
