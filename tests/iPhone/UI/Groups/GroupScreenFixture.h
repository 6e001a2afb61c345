#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Platform/UIKit/UIAlertView.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/GroupMembershipDesk.h"

namespace quenta::test {

// The group screens' fixture: groups made in the local service, stored here through the group
// synchronisation and opened in the conversation screen's sense. The service also answers removals
// and dismissals.
class GroupScreenFixture : public SignedInScreenFixture {
protected:
    // The member the member screens open.
    static constexpr const char* kPeer = "13700000001";

    // A group made by `creator` with the members (bodies with "loginName"), stored and opened.
    int64_t makeGroup(const std::string& creator, std::vector<nlohmann::json> members) {
        using namespace std::chrono_literals;
        const int64_t id = groups.createGroup(creator, "组", std::move(members));
        waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id) != nullptr; }, "the group");
        settleBackgroundWork();
        std::make_shared<HVSyncConversationGroupReq>()->startSync(30s);
        settleBackgroundWork();
        HVMessageGroupBuzManager().setCurrentMsgGroup(stored(id));
        return id;
    }
    static std::shared_ptr<HVModelMessageGroup> stored(int64_t id) {
        return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id);
    }
    static nlohmann::json person(const std::string& mobile, const std::string& name, nlohmann::json more = {}) {
        nlohmann::json body{{"loginName", mobile}, {"name", name}};
        if (more.is_object()) body.update(more);
        return body;
    }
    static std::vector<std::string> loginNames(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members) {
        std::vector<std::string> names;
        for (const auto& member : members) names.push_back(member->loginName().value_or(""));
        return names;
    }
    // The bodies of the requests of one command the service received, in order.
    std::vector<nlohmann::json> bodiesOf(uint32_t command) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames())
            if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
        return bodies;
    }
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : "<no alert>";
    }
    std::string alertTitle() {
        const auto alert = driver().currentAlert();
        return alert ? alert->title() : "<no alert>";
    }
    // Runs until an alert shows.
    void waitForAlert() { waitFor([&] { return driver().currentAlert() != nullptr; }, "an alert"); }

    service::GroupMembershipDesk membership{service, desk, groups};
};

}  // namespace quenta::test
