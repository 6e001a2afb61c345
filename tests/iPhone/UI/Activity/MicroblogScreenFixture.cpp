/*
 * Connects the microblog tests to the scripted service and to the app's notifications. The
 * constructor routes history requests and counts the notifications it hears by name; await
 * compares those counts before and after an action to know when an answer has been handled. The
 * destructor undoes the registrations and clears the current group, so nothing carries over to the
 * next test.
 */
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

#include "Core/Business/HVCommentRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/Base64.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"

namespace quenta::test {

using namespace std::chrono_literals;

MicroblogScreenFixture::MicroblogScreenFixture() {
    // The existing handler must be fetched before on() replaces it. Command 5104 serves two kinds
    // of request: type 3 goes to the posts handler and the rest to the archive. The is_object
    // check comes first because value() throws on other JSON kinds.
    const service::CommandHandler posts = service.handlerOf(5104);
    service.on(5104, [posts, archive = archiveHistory_](const service::ReceivedFrame& request) {
        const auto& body = request.packet.body;
        const bool forPosts = body.is_object() && body.value("type", nlohmann::json()) == 3;
        return forPosts ? posts(request) : archive(request);
    });
    for (const char* name : {HVWeiboRequest::kQueryPre, HVWeiboRequest::kQueryNew, HVWeiboRequest::kCreate,
                             HVCommentRequest::kQueryPre, HVCommentRequest::kQueryNew, HVCommentRequest::kCreate,
                             HVFavoriteRequest::kQueryPre, HVFavoriteRequest::kQueryNew, HVFavoriteRequest::kRemove,
                             HVFavoriteRequest::kCreate, HVFavoriteRequest::kExport, HVUserMessageBuzManager::kHistoryMessage}) {
        // Registered under this, so the destructor can drop all of them with one call.
        HVNotificationCenter::addObserver(
            this,
            [this, name](const Notification&) {
                std::lock_guard lock(heardMutex_);
                ++heard_[name];
            },
            name);
    }
}

// A name not heard yet counts as 0, and the lookup does not add an entry.
int MicroblogScreenFixture::heard(const std::string& name) const {
    std::lock_guard lock(heardMutex_);
    const auto found = heard_.find(name);
    return found == heard_.end() ? 0 : found->second;
}

// The count is read before the action, so older notifications do not satisfy the wait and one
// raised during the action does. With 2 heard before and times 1, it waits for 3.
void MicroblogScreenFixture::await(const char* name, const std::function<void()>& action, int times) {
    const int before = heard(name);
    action();
    waitFor([&] { return heard(name) >= before + times; }, name);
    settle();
}

MicroblogScreenFixture::~MicroblogScreenFixture() {
    // The observers capture this, so they have to go before the counters are destroyed.
    HVNotificationCenter::removeObserver(this);
    for (const uint32_t command : {5101u, 5104u, 12101u, 12102u, 12103u, 11101u, 11102u, 11103u, 11104u, 11105u}) {
        service.on(command, service::Script::silent());
    }
    HVMessageGroupBuzManager().setCurrentMsgGroup(nullptr);
}

std::shared_ptr<HVModelMessageGroup> MicroblogScreenFixture::cachedGroup() const {
    return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group);
}

int64_t MicroblogScreenFixture::addPost(const std::string& author, const std::string& text, int64_t category, int64_t refId) {
    // The service keeps post text as Base64, so plain text is encoded here.
    return microblogs.addPost({{"dialogId", dialogId()},
                               {"message", Base64::encode(std::string_view(text))},
                               {"selfInfo", author},
                               {"category", category},
                               {"refId", refId},
                               {"contentType", 0}});
}

std::shared_ptr<HVUIGroupWeiboController> MicroblogScreenFixture::openHome() {
    auto home = std::make_shared<HVUIGroupWeiboController>();
    // The group must be set before the push, which starts the first query.
    home->setMsgGroup(cachedGroup());
    home->setHidesBottomBarWhenPushed(true);
    await(HVWeiboRequest::kQueryPre, [&] { push(home); });
    return home;
}

void MicroblogScreenFixture::passLoadingTimes() {
    // Slightly more than the 1500 ms after which a list's reloading mark clears, so the next
    // request is not ignored.
    advance(1600ms);
    settle();
}

}  // namespace quenta::test
