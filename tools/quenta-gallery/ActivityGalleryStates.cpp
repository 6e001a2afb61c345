/*
 * Shows the activity detail, answer record and board screens over one small set of stored
 * activities. prepareActivities writes a group and four activities into the stores once per
 * process, and each builder calls it before anything else. The builders then refer to that data by
 * the activity ids 1 to 4 and the shared group id. The detail and board screens also have their
 * query response methods called directly, so they fill in without waiting for a server.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUIActivityRecordController.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// The same number is written out in the dialog id "Qun-601" below, so change the two together.
constexpr int64_t kActivityGroupId = 601;
// 2026-03-01 09:30 in China.
constexpr int64_t kActivityMorning = 1772328600000;
constexpr const char* kActivityColleague = "13900000012";
constexpr const char* kActivityOther = "13900000013";

std::shared_ptr<HVModelMessageGroupMember> activityMember(const char* mobile, const char* name) {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(mobile);
    made->setName(name);
    made->setGroupID(kActivityGroupId);
    made->setStatus(0);
    return made;
}

// Each record pairs a login name with a zero-based index into options, which must be in range
// because it is used unchecked. Option ids are the activity id times ten plus the index, so
// activity 1 with three options gets 10, 11 and 12. An eleventh option would get 20, the first
// option id of activity 2.
std::shared_ptr<HVModelActivity> activity(int64_t id, int64_t category, const char* creator, const std::string& content,
                                          const std::vector<std::string>& options,
                                          const std::vector<std::pair<const char*, int>>& records) {
    auto made = std::make_shared<HVModelActivity>();
    made->activityID = id;
    made->category = category;
    made->qunId = kActivityGroupId;
    made->creatorLoginName = creator;
    made->content = content;
    // Each higher id is one hour older: activity 1 is created at 08:30 and activity 4 at 05:30,
    // China time.
    made->createTime = kActivityMorning - id * 3600000;
    made->voteLimit = 2;
    made->overt = 1;
    for (size_t i = 0; i < options.size(); ++i) {
        auto option = std::make_shared<HVModelActivityOption>();
        option->optionID = id * 10 + static_cast<int64_t>(i);
        option->content = options[i];
        // Needs a value before the records are counted, because the loop below dereferences it to
        // add one.
        option->number = 0;
        made->options.push_back(option);
    }
    for (const auto& [who, index] : records) {
        auto record = std::make_shared<HVModelActivityRecord>();
        record->loginName = std::string(who);
        record->optionID = id * 10 + index;
        made->records.push_back(record);
        // Keeps the option totals in step with the records. For the vote below, the indexes 0, 2
        // and 0 give totals of 2, 0 and 1.
        made->options[static_cast<size_t>(index)]->number = *made->options[static_cast<size_t>(index)]->number + 1;
    }
    return made;
}

// The user's group of three with a vote, a sign-up activity, a receipt notice and a survey.
void prepareActivities() {
    // The initializer of a local static runs once, so opening several states in one process does
    // not store the group and activities again.
    static const bool prepared = [] {
        prepareGalleryStore();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kActivityGroupId;
        group->converDialogID = "Qun-601";
        group->setConverGroupName("项目组");
        group->mode = 0;
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {activityMember(test::SignedInStore::kMobile, "王小明"), activityMember(kActivityColleague, "李明"),
                                  activityMember(kActivityOther, "张华")};
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        // Loads the default cache after the group has been written, so that screens reading the
        // cache can find it.
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        HVActivityDataManager store;
        store.addActivity(activity(1, HVModelActivity::kVote, test::SignedInStore::kMobile, "周五团建去哪里？",
                                   {"爬山", "看电影", "聚餐"}, {{kActivityColleague, 0}, {kActivityColleague, 2}, {kActivityOther, 0}}));
        store.addActivity(activity(2, HVModelActivity::kSignUp, kActivityColleague, "周六上午羽毛球，欢迎报名",
                                   {"参加", "抱歉，无法参加"}, {{kActivityOther, 0}}));
        // The notice has one option entry so that its record's index 0 has something to count
        // against; with an empty list that index would be out of range.
        store.addActivity(activity(3, HVModelActivity::kNotice, kActivityColleague, "下周一上午十点全员会议，请准时参加。", {""},
                                   {{test::SignedInStore::kMobile, 0}}));
        auto survey = activity(4, HVModelActivity::kSurvey, kActivityColleague, "", {}, {});
        // The helper takes no title, so it is set here, before the survey is stored.
        survey->title = "食堂满意度调查";
        store.addActivity(survey);
        return true;
    }();
    (void)prepared;
}

std::shared_ptr<UIWindow> activityDetail(int64_t id) {
    prepareActivities();
    auto screen = std::make_shared<HVUIActivityDetailController>();
    screen->setActivityID(id);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    // Clears the alert of a failed request before the reply is delivered, so that it does not
    // cover the filled screen.
    dismissAlertOfFailedRequest();
    Dictionary answer = Outcome(Outcome::kSuccessCode, "").dictionary();
    // The reply must name the same activity as the screen, so the id passed to setActivityID is
    // repeated here.
    answer["activityID"] = id;
    screen->activityQueryResp(answer);
    return window;
}

std::shared_ptr<UIWindow> records() {
    prepareActivities();
    const auto vote = HVActivityDataManager().getActivityByID(1);
    HVUIActivityRecordController::Records answered;
    // Keyed by login name, so a person with several records keeps just the one met last. The
    // vote's three records come from two people and leave two entries.
    for (const auto& record : vote->records) answered[*record->loginName] = record;
    auto screen = std::make_shared<HVUIActivityRecordController>();
    screen->setDictRecord(std::move(answered));
    screen->setGroupID(kActivityGroupId);
    screen->setActivityID(1);
    screen->setCategory(HVModelActivity::kVote);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<UIWindow> board() {
    prepareActivities();
    auto host = std::make_shared<UIViewController>();
    auto window = pushedInMainWindow(MainTab::conversations, host);
    // Read after the push, so that the board takes the size the host's view has inside the window.
    const Size size = host->view()->bounds().size;
    auto shown = std::make_shared<HVUIBroadboardView>(Rect{0, 0, size.width, size.height}, UITableView::Style::plain);
    shown->setGroupID(kActivityGroupId);
    shown->setOwnerController(host);
    // These are the ids of the sign-up activity and the survey stored by prepareActivities.
    shown->setNoJoinActivityIdSet(std::set<int64_t>{2, 4});
    host->view()->addSubview(shown);
    // Comes last, once the group, owner and id set are in place, so that the refresh can use them.
    shown->activityQueryNewResp();
    return window;
}

const GalleryRegistration activityRegistration("Activity", [] {
    return std::vector<GalleryState>{
        {"activity-detail-vote", [] { return activityDetail(1); }},
        {"activity-detail-signup", [] { return activityDetail(2); }},
        {"activity-detail-notice", [] { return activityDetail(3); }},
        {"activity-records", [] { return records(); }},
        {"activity-board", [] { return board(); }},
    };
});

}  // namespace
}  // namespace quenta
