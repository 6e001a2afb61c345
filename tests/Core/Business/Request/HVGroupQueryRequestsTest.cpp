/*
 * Checks the requests that read group data: member lookups, welcome messages, message counts and
 * pages, SMS status, and the media of a group. The test first puts data on the service's desks or
 * in the local media table, then runs a query and compares the result with what its delegate or a
 * notification delivered. The media tests also look at the frames sent, because a media request
 * serves what it can from the local table and asks the service for the remainder. That makes the
 * state of the media cache part of each test's setup.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVMediaRequest.h"
#include "Core/Business/Request/HVQueryNoClientMembersRequest.h"
#include "Core/Business/Request/HVQueryPreQunMessageByLoginNameRequest.h"
#include "Core/Business/Request/HVQueryQunMemberRequest.h"
#include "Core/Business/Request/HVQueryQunMessageCountByLoginNameRequest.h"
#include "Core/Business/Request/HVQuerySmsSendStatusRequest.h"
#include "Core/Business/Request/HVQueryWelcomeMessageListRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"

namespace quenta::test {
namespace {

class GroupQueryRequestsTest : public SignedInRequestFixture {
protected:
    // Observers are registered under this fixture's address, so they are removed here to keep a
    // later notification from reaching a finished test's handler.
    ~GroupQueryRequestsTest() override { HVNotificationCenter::removeObserver(this); }
    // Later frames overwrite earlier ones, so this gives the body sent last, or null when the
    // command was not sent.
    nlohmann::json lastBodyOf(uint32_t command) {
        nlohmann::json body;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) body = frame.packet.body;
        }
        return body;
    }
    // Closes the connection before ending the session, so that the queries which follow find
    // neither.
    void signOut() {
        SessionMaintainer::getInstance()->disConnect();
        SessionManager::getInstance()->logout();
    }
};

TEST_F(GroupQueryRequestsTest, AMemberLookupAddsTheMembersFoundBeforeTheDelegateHears) {
    const int64_t id = sharedGroup({"13700000001"});
    // The member is added on the service's side, so it is the lookup that has to bring it into the
    // local store.
    groups.addMembers(id, {{{"loginName", "13700000002"}, {"name", "Two"}}});
    auto request = std::make_shared<HVQueryQunMemberRequest>(std::vector<std::string>{"13700000002"}, id, nullptr);
    size_t membersWhenTold = 0;
    auto delegate = std::make_shared<HVRequestDelegate>();
    delegate->onRequestResponse = [&](HVRequest& told) {
        // Counted inside the callback to prove the order: the user, 13700000001 and the newly
        // found 13700000002 make three by the time the delegate is told.
        membersWhenTold = HVMessageGroupBuzManager().getMembersByGroupID(id).size();
        heard.push_back({"response", told.stateCode(), told.stateDesc()});
    };
    request->setDelegate(delegate);
    request->startAsyn();
    waitFor([&] { return !heard.empty(); }, "the lookup");
    // A successful lookup is heard here with the code -1, so the "response" kind marks the success
    // and the code does not.
    EXPECT_EQ(heard, (std::vector<HeardOutcome>{{"response", -1, "未正常执行"}}));
    EXPECT_EQ(membersWhenTold, 3u);
    EXPECT_EQ(lastBodyOf(9112)["qunId"], id) << "the full 64-bit id";

    // A refusal reaches only the delegate: no toast.
    auto refused = std::make_shared<HVQueryQunMemberRequest>(std::vector<std::string>{"1"}, id + 100, nullptr);
    EXPECT_EQ(runToOutcome(refused), (std::vector<HeardOutcome>{{"error", 4, "群不存在"}}));
    // Without a delegate nobody reports the end of the second run, so the test watches
    // isRequesting instead.
    refused->setDelegate(nullptr);
    refused->startAsyn();
    settleBackgroundWork();
    waitFor([&] { return !refused->isRequesting(); }, "the second refusal");
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(GroupQueryRequestsTest, WelcomeListNoClientMembersCountAndPages) {
    const int64_t id = sharedGroup({"13700000001"});
    const std::string dialog = "Qun-" + std::to_string(id);
    // Odd ids come from 13700000001 and even ones from the user, so that sender has 1, 3 and 5.
    // This gives the count of 3 expected below.
    for (int64_t message = 1; message <= 5; ++message) {
        archive.addMessage(id, message % 2 ? "13700000001" : kMobile, {{"id", message}, {"messageType", 2}});
    }
    groups.setNoClientMembers(id, {{{"loginName", "13700000009"}, {"name", "Nine"}}});

    auto list = std::make_shared<HVQueryWelcomeMessageListRequest>(id, nullptr);
    EXPECT_EQ(runToOutcome(list), (std::vector<HeardOutcome>{{"response", 0, "未正常执行"}}));
    // None of the five messages was pinned, so the query succeeds with an empty list.
    EXPECT_TRUE(list->messageList().empty());

    std::vector<std::string> noClient;
    auto noClientDelegate = std::make_shared<HVQueryNoClientMembersDelegate>();
    noClientDelegate->onQueryNoClientMembersResponse = [&](const auto& members) {
        for (const auto& member : members) noClient.push_back(member->loginName().value_or(""));
    };
    std::make_shared<HVQueryNoClientMembersRequest>(id, noClientDelegate)->queryNoClient();
    waitFor([&] { return !noClient.empty(); }, "the members without the client");
    EXPECT_EQ(noClient, std::vector<std::string>{"13700000009"});

    std::vector<int64_t> counts;
    std::vector<std::string> countErrors;
    auto countDelegate = std::make_shared<HVQueryQunMessageCountByLoginNameDelegate>();
    countDelegate->onQueryQunMessageCountByLoginNameResponse = [&](uint32_t count) { counts.push_back(count); };
    countDelegate->onQueryQunMessageCountByLoginNameError = [&](const std::string& text) { countErrors.push_back(text); };
    std::make_shared<HVQueryQunMessageCountByLoginNameRequest>(dialog, "13700000001", 2, countDelegate)->queryMessageCount();
    waitFor([&] { return !counts.empty(); }, "the count");
    EXPECT_EQ(counts, std::vector<int64_t>{3});

    std::vector<int64_t> page;
    auto pageDelegate = std::make_shared<HVQueryPreQunMessageByLoginNameDelegate>();
    // A separate flag marks the answer, because an empty page is an answer too and waiting for
    // page to fill would then not end.
    bool paged = false;
    pageDelegate->onQueryQunPreQunMessageByLoginNameResponse = [&](const auto& messages) {
        for (const auto& message : messages) page.push_back(message->serverID.value_or(0));
        paged = true;
    };
    // Asks for one message of the sender before id 5. Id 4 belongs to the user, so the answer is
    // 3, and 5 itself is left out.
    std::make_shared<HVQueryPreQunMessageByLoginNameRequest>(dialog, "13700000001", 2, 5, 1, pageDelegate)->queryMessage();
    waitFor([&] { return paged; }, "the page");
    EXPECT_EQ(page, std::vector<int64_t>{3});

    // Without a session the count says only that the query failed.
    signOut();
    std::make_shared<HVQueryQunMessageCountByLoginNameRequest>(dialog, "13700000001", 2, countDelegate)->queryMessageCount();
    waitFor([&] { return !countErrors.empty(); }, "the count's failure");
    EXPECT_EQ(countErrors, std::vector<std::string>{"查询失败"});
}

TEST_F(GroupQueryRequestsTest, SmsStatusIsPostedWhateverTheCode) {
    archive.setSmsStatus(88, {{{"receiver", "13700000001"}, {"status", 1}}});
    std::vector<std::pair<int64_t, size_t>> posted;
    HVNotificationCenter::addObserver(
        this,
        [&](const Notification& notification) {
            // The status list may be absent from the notification and then counts as empty. The
            // state code is read without such a check, so it has to be there. any_cast needs the
            // exact type that was stored and throws on any other.
            const auto& info = notification.userInfo();
            const auto list = info.count("statusList")
                                  ? std::any_cast<std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>>>(info.at("statusList"))
                                  : std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>>();
            posted.emplace_back(std::any_cast<int64_t>(info.at("stateCode")), list.size());
        },
        HVQuerySmsSendStatusRequest::kSmsStatusQuery);
    std::make_shared<HVQuerySmsSendStatusRequest>()->querySmsSendStatus(88);
    // 89 was not given a status, so its answer carries the service's code for a missing message
    // and no list. It is posted all the same.
    std::make_shared<HVQuerySmsSendStatusRequest>()->querySmsSendStatus(89);
    waitFor([&] { return posted.size() == 2; }, "both answers");
    std::sort(posted.begin(), posted.end());  // the two answers may come in either order
    EXPECT_EQ(posted, (std::vector<std::pair<int64_t, size_t>>{{0, 1}, {service::GroupArchiveDesk::kStateNoMessage, 0}}));

    signOut();
    std::make_shared<HVQuerySmsSendStatusRequest>()->querySmsSendStatus(88);
    waitFor([&] { return posted.size() == 3; }, "the signed-out query's outcome");
    // The signed-out query is posted with -1 and no entries, so an observer hears of this failure
    // in the same way as of an answer.
    EXPECT_EQ(posted.back(), (std::pair<int64_t, size_t>{-1, 0}));
}

class MediaRequestTest : public GroupQueryRequestsTest {
protected:
    // Media of the group in the local table, server ids 1..count, and an empty media cache.
    void storeMedia(int64_t groupId, int64_t count, const std::string& type) {
        // The records carry just an id, a resource id and the group, with ids counting up from 1,
        // so the highest id is the newest item.
        HVMediaLibraryCache::Items items;
        for (int64_t serverId = 1; serverId <= count; ++serverId) {
            auto media = std::make_shared<HVModelMessage>();
            media->serverID = serverId;
            media->attachResID = "res-" + std::to_string(serverId);
            media->groupID = groupId;
            items.push_back(media);
        }
        // The cache is reset after the items are added, so that a request has to read them from
        // the table. The assertion leaves only this helper when it fails, and needs it to return
        // void.
        ASSERT_TRUE(HVMediaLibraryBuzManager::getInstance().addMedia(items, groupId, type, false));
        HVMediaLibraryBuzManager::getInstance().resetCache();
    }
};

TEST_F(MediaRequestTest, AFullLocalPageSendsNothingAndAShortOneAsksTheServiceForTheRest) {
    const int64_t id = sharedGroup({});
    storeMedia(id, 30, "image");
    auto album = std::make_shared<HVMediaRequest>(id, "image", nullptr);
    // A page holds 24 items and 30 are stored, so the first call is answered from the table alone.
    // Its code is -1 although it is a response, as no frame was sent.
    EXPECT_EQ(runToOutcome(album, [&] { album->getMoreHistoryMedia(); }), (std::vector<HeardOutcome>{{"response", -1, "未正常执行"}}));
    EXPECT_EQ(album->resultArray().size(), 24u);
    EXPECT_TRUE(album->isHistory());
    EXPECT_EQ(framesOf(5104), 0u);

    // Six left locally: the service is asked for 18 below the oldest cached item.
    EXPECT_EQ(runToOutcome(album, [&] { album->getMoreHistoryMedia(); }).size(), 1u);
    // The second call finds 30 - 24 = 6 items and lacks 24 - 6 = 18 for a full page. By then all
    // 30 are cached, so the oldest id, from which the service is asked to go on, is 1.
    const nlohmann::json asked = lastBodyOf(5104);
    EXPECT_EQ(asked["count"], 18);
    EXPECT_EQ(asked["userMessageId"], 1);
    EXPECT_EQ(asked["type"], 1);
    EXPECT_EQ(asked["attachmentType"], "image");
    EXPECT_EQ(asked["dialogId"], "Qun-" + std::to_string(id));
}

TEST_F(MediaRequestTest, ATypeSwitchStartsTheCacheAfreshAndNewerItemsAskFromTheNewest) {
    const int64_t id = sharedGroup({});
    storeMedia(id, 3, "doc");
    auto files = std::make_shared<HVMediaRequest>(id, "doc", nullptr);
    EXPECT_EQ(runToOutcome(files, [&] { files->getMoreHistoryMedia(); }).size(), 1u);
    EXPECT_EQ(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "doc").size(), 3u);
    // Three local documents leave 24 - 3 = 21 items of the page to ask the service for.
    EXPECT_EQ(lastBodyOf(5104)["count"], 21);

    // The cache now holds documents of this same group. The image request must not take their ids
    // as its starting point or hand them out as images.
    auto album = std::make_shared<HVMediaRequest>(id, "image", nullptr);
    heard.clear();
    album->setDelegate(recordingDelegate());
    album->getMoreNewMedia();
    waitFor([&] { return !heard.empty(); }, "the newer items");
    // The flag tells the delegate's owner which direction was loaded: true after the older items
    // above, false after this call for newer ones.
    EXPECT_FALSE(album->isHistory());
    const nlohmann::json asked = lastBodyOf(5105);
    EXPECT_EQ(asked["count"], 0);
    EXPECT_FALSE(asked.contains("userMessageId")) << "an empty image cache asks from id 0";
    EXPECT_TRUE(HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(id, "image").empty());
}

TEST_F(MediaRequestTest, ASecondStartWhileLoadingIsIgnored) {
    const int64_t id = sharedGroup({});
    archive.addMessage(id, kMobile, {{"id", 7}, {"messageType", 1}, {"attachmentType", "image"}, {"attachmentResId", "r7"}});
    auto album = std::make_shared<HVMediaRequest>(id, "image", nullptr);
    album->setDelegate(recordingDelegate());
    // The first call is still loading when the next two arrive. The third asks for the other
    // direction, so the guard has to cover both kinds of loading and not just a repeat of the same
    // one.
    album->getMoreHistoryMedia();
    album->getMoreHistoryMedia();
    album->getMoreNewMedia();
    waitFor([&] { return !heard.empty(); }, "the load");
    settleBackgroundWork();
    EXPECT_EQ(heard.size(), 1u);
    // The frames of both directions are added up, because an ignored call must send nothing under
    // either command.
    EXPECT_EQ(framesOf(5104) + framesOf(5105), 1u);
    // Asserted so that front is not called on an empty result. The table held no media, so the one
    // item, id 7, came from the service's archive.
    ASSERT_EQ(album->resultArray().size(), 1u);
    EXPECT_EQ(album->resultArray().front()->serverID, 7);
}

}  // namespace
}  // namespace quenta::test
