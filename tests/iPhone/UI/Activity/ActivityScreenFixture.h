#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/ActivityDesk.h"

namespace quenta::test {

// The signed-in user with the service's activity desk, a group shared with two colleagues, and
// the activity screens pushed on the conversation tab.
class ActivityScreenFixture : public SignedInScreenFixture {
protected:
    static constexpr const char* kColleague = "13700000001";
    static constexpr const char* kOther = "13700000002";
    static constexpr int64_t kAbove32Bits = (int64_t{1} << 32) + 7;
    // Commands of the activity desk the screens send.
    static constexpr uint32_t kJoin = 10102;
    static constexpr uint32_t kQueryNew = 10105;
    static constexpr uint32_t kUnjoined = 10112;

    ActivityScreenFixture() { group = sharedGroup({kColleague, kOther}); }
    // Requests still on their way when the test ends no longer reach the desk, which goes first.
    ~ActivityScreenFixture() override;

    // An activity of `group` in the service: options (ids id*10+1, +2, ...) with their texts, the
    // records as (member, option index); counts follow the records.
    int64_t addActivity(int64_t id, int64_t category, int64_t group, const std::string& creator,
                        const std::vector<std::string>& options,
                        const std::vector<std::pair<std::string, int>>& records = {},
                        nlohmann::json extra = nlohmann::json::object());
    static int64_t optionId(int64_t activity, int index) { return activity * 10 + index + 1; }
    // Pushes the detail and waits for the query's answer (an alert for a failed one).
    std::shared_ptr<HVUIActivityDetailController> openDetail(int64_t id);
    // The bodies of a command the service received, in order.
    std::vector<nlohmann::json> bodiesOf(uint32_t command) const;
    // Lets the answers on their way arrive.
    void settle();

    service::ActivityDesk activities{service, desk};
    int64_t group = 0;
};

}  // namespace quenta::test
