/*
 * Sets up activities in the local service, opens their detail screen, and reads back what the
 * screens sent. Records are turned into option counts here, so a test states who chose what and
 * the totals agree. Waiting is done by running background work, the test clock and the main run
 * loop in turn.
 */
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"

#include "Platform/UIKit/UIAlertView.h"

namespace quenta::test {

using namespace std::chrono_literals;

ActivityScreenFixture::~ActivityScreenFixture() {
    // This body runs before the members are destroyed, so the desk still exists while its
    // commands, 10101 to 10112 inclusive, are given silent scripts.
    for (uint32_t command = 10101; command <= 10112; ++command) service.on(command, service::Script::silent());
}

int64_t ActivityScreenFixture::addActivity(int64_t id, int64_t category, int64_t qunId, const std::string& creator,
                                           const std::vector<std::string>& options,
                                           const std::vector<std::pair<std::string, int>>& records, nlohmann::json extra) {
    nlohmann::json activity = {{"id", id},           {"category", category}, {"qunId", qunId},
                               {"creatorLoginName", creator}, {"content", "Team lunch"}, {"createTime", 0}};
    nlohmann::json optionList = nlohmann::json::array();
    for (size_t i = 0; i < options.size(); ++i) {
        // Activity 7 gets option ids 71, 72 and so on. Ids stay distinct between activities for up
        // to ten options each.
        optionList.push_back({{"id", optionId(id, static_cast<int>(i))}, {"content", options[i]}, {"number", 0}});
    }
    nlohmann::json recordList = nlohmann::json::array();
    for (const auto& [member, index] : records) {
        recordList.push_back({{"loginName", member}, {"optionId", optionId(id, index)}});
        // The index must name an existing option. Two members choosing index 0 bring its number to
        // 2.
        optionList[static_cast<size_t>(index)]["number"] = optionList[static_cast<size_t>(index)]["number"].get<int>() + 1;
    }
    activity["activityOptions"] = std::move(optionList);
    activity["activityRecords"] = std::move(recordList);
    // Comes last so that a key in extra replaces the default, such as content or createTime.
    activity.update(extra);
    return activities.add(std::move(activity));
}

std::shared_ptr<HVUIActivityDetailController> ActivityScreenFixture::openDetail(int64_t id) {
    auto screen = std::make_shared<HVUIActivityDetailController>();
    screen->setActivityID(id);
    screen->setHidesBottomBarWhenPushed(true);
    push(screen);
    // A failed query ends the wait through its alert, so the returned screen may have no activity.
    waitFor([&] { return screen->activity() != nullptr || !UIAlertView::visibleAlerts().empty(); }, "the activity");
    settle();
    return screen;
}

std::vector<nlohmann::json> ActivityScreenFixture::bodiesOf(uint32_t command) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& frame : service.receivedFrames()) {
        if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
    }
    return bodies;
}

void ActivityScreenFixture::settle() {
    // Several rounds, because handling one answer can start further work or another request.
    for (int i = 0; i < 3; ++i) {
        settleBackgroundWork();
        advance(100ms);
        RunLoop::main().runPending();
    }
}

}  // namespace quenta::test
