/*
 * Posts, favorites and comments are sent through their request singletons to a local service whose
 * desks keep what was created. Answers come back asynchronously as notifications, so a test starts
 * a request, waits until the given number of notifications of that kind has arrived, and then
 * reads their values. The counts are cumulative within a test, which is why later waits ask for 2,
 * 3 or 4. Other checks look at the frames the service received and the toasts recorded, to show
 * what was not sent or shown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVCommentRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Business/RequestSending.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/Base64.h"
#include "tests/Core/Business/RequestFixture.h"
#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/FavoriteDesk.h"
#include "tools/local-service/MicroblogDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Messages = std::vector<std::shared_ptr<HVModelMessage>>;

class HVMicroblogRequestsTest : public test::RequestFixture {
protected:
    HVMicroblogRequestsTest() {
        // Member initialisers run before the constructor body, so `toasts` already exists here
        // although it is declared further down.
        ToastPresenter::install(toasts);
        observe({HVWeiboRequest::kQueryPre, HVWeiboRequest::kQueryNew, HVWeiboRequest::kCreate, HVFavoriteRequest::kCreate,
                 HVFavoriteRequest::kRemove, HVFavoriteRequest::kQueryPre, HVFavoriteRequest::kQueryNew,
                 HVFavoriteRequest::kExport, HVCommentRequest::kCreate, HVCommentRequest::kQueryPre,
                 HVCommentRequest::kQueryNew});
        // An open group with a dialog id is needed because queries take their dialog from it;
        // without one, the dialogId key is left out of the request.
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = 7;
        group->converDialogID = "Qun-7";
        EXPECT_TRUE(HVMessageGroupBuzManager().addMessageGroupWithGroup(group));
        HVMessageGroupBuzManager().setCurrentMsgGroup(group);
    }
    ~HVMicroblogRequestsTest() override {
        // The open group, the group cache and the installed presenter are shared by the whole
        // process and would otherwise reach into the next test.
        HVMessageGroupBuzManager().setCurrentMsgGroup(nullptr);
        HVMessageGroupBuzManager::resetCache();
        ToastPresenter::install(nullptr);
    }
    // A post with the picture of the picture cache named `picture`, when given.
    static std::shared_ptr<HVModelMessage> post(const std::string& text, std::optional<std::string> picture = {}) {
        auto message = std::make_shared<HVModelMessage>();
        message->messageType = HVWeiboRequest::kPostType;
        message->msgText = text;
        message->contentType = picture ? HVWeiboRequest::kPictureContent : 0;
        message->attachResID = std::move(picture);
        message->mimeType = "image/png";
        return message;
    }
    // A notification without a stateCode gives -1, so a missing code cannot be mistaken for the
    // success value 0.
    static int64_t codeOf(const Notification& notification) {
        return valueOf<int64_t>(notification, "stateCode").value_or(-1);
    }

    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    // The microblog desk takes the comment desk in its constructor, and members are built in the
    // order declared, so `comments` has to come before it.
    service::CommentDesk comments{service, desk};
    service::MicroblogDesk microblogs{service, desk, comments};
    service::FavoriteDesk favorites{service, desk};
};

TEST_F(HVMicroblogRequestsTest, PostsArePublishedAfterTheirAttachmentAndPagedNewestFirst) {
    HVWeiboRequest::getInstance().createWeibo(post("first"), 7);
    cachePicture("att-1");
    HVWeiboRequest::getInstance().createWeibo(post("second", "att-1"), 7);
    const auto& created = waitForPosts(HVWeiboRequest::kCreate, 2);
    for (const auto& each : created) EXPECT_EQ(codeOf(each), 0);
    EXPECT_EQ((*valueOf<std::shared_ptr<HVModelMessage>>(created.back(), "msg"))->dialogId, "Qun-7");
    ASSERT_TRUE(resources.store().find("att-1"));
    ASSERT_EQ(microblogs.postsOf("Qun-7").size(), 2u);

    HVWeiboRequest::getInstance().queryNewWeibo(0, 30);
    const auto newest = valueOf<Messages>(waitForPosts(HVWeiboRequest::kQueryNew).back(), "arrResult");
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->size(), 2u);
    EXPECT_EQ((*newest)[0]->msgText, "second");
    EXPECT_EQ(bodiesOf(5104).back().value("type", 0), 3);

    // The id given is excluded from the older page: starting from "second", only "first" is
    // returned.
    HVWeiboRequest::getInstance().queryPreWeibo((*newest)[0]->serverID, 30);
    const auto older = valueOf<Messages>(waitForPosts(HVWeiboRequest::kQueryPre).back(), "arrResult");
    ASSERT_TRUE(older);
    ASSERT_EQ(older->size(), 1u);
    EXPECT_EQ((*older)[0]->msgText, "first");
}

TEST_F(HVMicroblogRequestsTest, EveryPostComesBackFromItsAuthor) {
    HVWeiboRequest::getInstance().createWeibo(post("mine"), 7);
    EXPECT_EQ(codeOf(waitForPosts(HVWeiboRequest::kCreate).back()), 0);
    // This post is put straight into the service under another number, bypassing the request
    // class. Its text is encoded in Base64 here, and the reader is expected to decode it and to
    // report selfInfo as the message's address.
    microblogs.addPost({{"dialogId", "Qun-7"}, {"selfInfo", "13900000022"}, {"message", Base64::encode(std::string_view("theirs"))}});

    HVWeiboRequest::getInstance().queryNewWeibo(0, 30);
    const auto newest = valueOf<Messages>(waitForPosts(HVWeiboRequest::kQueryNew).back(), "arrResult");
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->size(), 2u);
    EXPECT_EQ((*newest)[0]->msgText, "theirs");
    EXPECT_EQ((*newest)[0]->address, "13900000022");
    EXPECT_EQ((*newest)[1]->msgText, "mine");
    EXPECT_EQ((*newest)[1]->address, kMobile);
}

// Whatever the cause, a failed publication is reported as 404 and only the text tells the causes
// apart. The service's own code 6 is therefore not passed on, while the message object still is.
TEST_F(HVMicroblogRequestsTest, PublishingFailuresReport404WithTheirOwnText) {
    service.on(5101, service::Script::answerState(6, "禁言中"));
    HVWeiboRequest::getInstance().createWeibo(post("refused"), 7);
    const auto& refused = waitForPosts(HVWeiboRequest::kCreate).back();
    EXPECT_EQ(codeOf(refused), 404);
    EXPECT_EQ(valueOf<std::string>(refused, "stateDesc"), "禁言中");
    EXPECT_TRUE(valueOf<std::shared_ptr<HVModelMessage>>(refused, "msg"));

    // A cached file that is not there: the upload is refused and nothing is sent.
    HVWeiboRequest::getInstance().createWeibo(post("missing", "att-missing"), 7);
    EXPECT_EQ(valueOf<std::string>(waitForPosts(HVWeiboRequest::kCreate, 2).back(), "stateDesc"), "无效资源");

    signOut();
    HVWeiboRequest::getInstance().createWeibo(post("signed out"), 7);
    EXPECT_EQ(valueOf<std::string>(waitForPosts(HVWeiboRequest::kCreate, 3).back(), "stateDesc"), "null sessionid");
    HVWeiboRequest::getInstance().queryNewWeibo(0, 30);
    EXPECT_EQ(codeOf(waitForPosts(HVWeiboRequest::kQueryNew).back()), Outcome::kNetworkErrorCode);
    // Of three attempts only the refused one reached the service. The missing attachment and the
    // absent session stopped the other two before sending, and the signed-out query sent nothing
    // either.
    EXPECT_EQ(framesOf(5101), 1u);
    EXPECT_EQ(framesOf(5104), 0u);
}

TEST_F(HVMicroblogRequestsTest, AQueryWithoutAnOpenGroupSendsNoDialogAndARefusalCarriesNoList) {
    HVMessageGroupBuzManager().setCurrentMsgGroup(nullptr);
    service.on(5104, service::Script::answerState(5, "无权限"));
    HVWeiboRequest::getInstance().queryPreWeibo(std::nullopt, 30);
    const auto& refused = waitForPosts(HVWeiboRequest::kQueryPre).back();
    // Unlike publishing, a query passes the service's own code through unchanged, here 5. The key
    // list shows that arrResult is absent and not merely empty.
    EXPECT_EQ(codeOf(refused), 5);
    EXPECT_EQ(keysOf(refused), (std::vector<std::string>{"stateCode", "stateDesc"}));
    EXPECT_FALSE(bodiesOf(5104).back().contains("dialogId"));
}

TEST_F(HVMicroblogRequestsTest, FavoritesAreKeptWithAToastPagedAndExported) {
    auto& request = HVFavoriteRequest::getInstance();
    request.createFavorite(100, 0);
    request.createFavorite(101, 0);
    // Message 100 is kept a second time, so one of the three answers must carry the already-kept
    // code. That answer shows a toast as well, with its own text.
    request.createFavorite(100, 0);
    // The three answers are handled on the concurrent queue, so they may be announced in any order.
    const auto& created = waitForPosts(HVFavoriteRequest::kCreate, 3);
    std::vector<int64_t> codes;
    for (const auto& notification : created) codes.push_back(codeOf(notification));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int64_t>{0, 0, service::FavoriteDesk::kStateAlreadyKept}));
    // The toasts can follow the notifications, so the remaining background work is finished before
    // they are counted.
    settleBackgroundWork();
    std::vector<std::string> shown;
    for (const auto& toast : toasts->toasts()) shown.push_back(toast.text);
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected{"收藏成功", "收藏成功", service::FavoriteDesk::kAlreadyKeptText};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    request.queryPreFavorite(std::nullopt, 10);
    const auto& page = waitForPosts(HVFavoriteRequest::kQueryPre).back();
    const auto kept = valueOf<std::vector<std::shared_ptr<HVModelFavorite>>>(page, "arrResult");
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    // lastFavID echoes the id a query started from, so it is absent when the query had none. The
    // newer-page query does the same with firstFavID.
    EXPECT_FALSE(valueOf<int64_t>(page, "lastFavID"));

    // Pages run from newest to oldest, so the second of two entries is the oldest.
    const int64_t oldest = *(*kept)[1]->favID;
    request.queryNewFavorite(oldest, 10);
    const auto& newer = waitForPosts(HVFavoriteRequest::kQueryNew).back();
    EXPECT_EQ(valueOf<std::vector<std::shared_ptr<HVModelFavorite>>>(newer, "arrResult")->size(), 1u);
    EXPECT_EQ(valueOf<int64_t>(newer, "firstFavID"), oldest);

    request.queryPreFavorite(oldest, 10);  // nothing older: the id still comes back
    EXPECT_EQ(valueOf<int64_t>(waitForPosts(HVFavoriteRequest::kQueryPre, 2).back(), "lastFavID"), oldest);

    request.removeFavorite(oldest);
    EXPECT_EQ(codeOf(waitForPosts(HVFavoriteRequest::kRemove).back()), 0);
    EXPECT_EQ(favorites.favoritesOf(kMobile).size(), 1u);

    // This relies on ids being given out one after another: `oldest` has just been removed, so
    // `oldest + 1` is the favorite that is left.
    request.exportFavorite({oldest + 1}, "mine");
    EXPECT_TRUE(valueOf<std::string>(waitForPosts(HVFavoriteRequest::kExport).back(), "url"));
}

TEST_F(HVMicroblogRequestsTest, AFavoriteLostOnTheWayReports404WithoutToast) {
    service.on(11101, service::Script::silent());
    HVFavoriteRequest::getInstance().createFavorite(100, 0);
    // The service does not answer, so the request can end only by running out of time. Queued work
    // is finished before each 25-second step, and the loop stops at the first notification or
    // after four steps, 100 seconds in all.
    for (int i = 0; i < 4 && posts[HVFavoriteRequest::kCreate].empty(); ++i) {
        settleBackgroundWork();
        advance(25s);
    }
    const auto& lost = waitForPosts(HVFavoriteRequest::kCreate).back();
    EXPECT_EQ(codeOf(lost), Outcome::kNetworkErrorCode);
    EXPECT_EQ(valueOf<std::string>(lost, "stateDesc"), Outcome::kNetworkErrorText);
    EXPECT_TRUE(toasts->toasts().empty());
}

TEST_F(HVMicroblogRequestsTest, CommentsAreCreatedAndPaged) {
    auto& request = HVCommentRequest::getInstance();
    for (const char* text : {"one", "two", "three"}) request.createComment(55, 3, text);
    // Announced from the concurrent queue, in any order.
    const auto& created = waitForPosts(HVCommentRequest::kCreate, 3);
    std::vector<std::string> contents;
    for (const auto& notification : created) {
        const auto comment = valueOf<std::shared_ptr<HVModelComment>>(notification, "comment");
        ASSERT_TRUE(comment && *comment);
        contents.push_back((*comment)->content.value_or(""));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"one", "three", "two"}));
    // This comment belongs to another id, 56. It is waited for before the queries, so the page of
    // three for id 55 shows that it was filtered out and not just late.
    request.createComment(56, 3, "elsewhere");
    waitForPosts(HVCommentRequest::kCreate, 4);

    using Comments = std::vector<std::shared_ptr<HVModelComment>>;
    // A count of 0 does not empty the page: all three comments come back. The first being "three"
    // depends on the service receiving the comments in call order, even though their announcements
    // may arrive in any order.
    request.queryNewComment(std::nullopt, 0, 55, 3);
    const auto all = valueOf<Comments>(waitForPosts(HVCommentRequest::kQueryNew).back(), "arrResult");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0]->content, "three");

    request.queryPreComment((*all)[1]->commentID, 5, 55, 3);
    const auto older = valueOf<Comments>(waitForPosts(HVCommentRequest::kQueryPre).back(), "arrResult");
    ASSERT_TRUE(older);
    ASSERT_EQ(older->size(), 1u);
    EXPECT_EQ((*older)[0]->content, "one");
    EXPECT_EQ(framesOf(12103), 0u);  // both pages are asked with the older-page command
}

}  // namespace
}  // namespace quenta
