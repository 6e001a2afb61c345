/*
 * Checks the comment list of a post and the composer that adds to it, with a scripted service
 * answering both commands. The fixture prepares one post; openComments pushes its list and returns
 * once the first page has been answered. From there older pages are added at the end, a reload
 * replaces the list, and a created comment triggers such a reload. Tests that need a refusal swap
 * the service's handler for a script and put the saved one back to go on. Loading times must be
 * passed between list requests.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVCommentRequest.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelMessage.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Activity/HVUICommentController.h"
#include "iPhone/UI/Activity/HVUIStartCommentController.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/Base/StandInViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kCreateComment = 12101;
constexpr uint32_t kQueryComments = 12102;

class MicroblogCommentsTest : public test::MicroblogScreenFixture {
protected:
    // The post has category 0, yet its comments are stored and queried under source category 6;
    // the tests check that the screens make this change.
    MicroblogCommentsTest() {
        post = std::make_shared<HVModelMessage>();
        post->serverID = postId;
        post->messageType = 3;
        post->category = 0;
        post->address = kColleague;
        post->msgText = "lunch?";
    }
    // The push happens inside await because showing the screen starts the first query. The
    // notification is also raised for a refused query, so this returns in that case too, with an
    // empty list.
    std::shared_ptr<HVUICommentController> openComments() {
        auto screen = HVUICommentController::initWithSource(post, group);
        await(HVCommentRequest::kQueryPre, [&] { push(screen); });
        return screen;
    }
    // Texts in display order, newest first. A comment without content appears as an empty string,
    // so the positions still match commentList.
    static std::vector<std::string> texts(const HVUICommentController& screen) {
        std::vector<std::string> shown;
        for (const auto& row : screen.commentList()) shown.push_back(row->comment()->content.value_or(""));
        return shown;
    }
    // Both ends are included, and the highest number is the newest: addComments(1, 30) makes c30
    // the first row.
    void addComments(int from, int to) {
        for (int i = from; i <= to; ++i) comments.add(postId, 6, kColleague, "c" + std::to_string(i));
    }

    // Declared with an initializer, so it is already set when the constructor body copies it into
    // the post.
    const int64_t postId = kAbove32Bits;
    std::shared_ptr<HVModelMessage> post;
};

TEST_F(MicroblogCommentsTest, APostsCommentsArePagedBy24UnderCategory6AndTheNewestReplaceThem) {
    addComments(1, 30);
    const auto screen = openComments();
    auto queries = bodiesOf(kQueryComments);
    ASSERT_EQ(queries.size(), 1u);
    // The first page starts from id 0. The default of -1 keeps a missing field from passing as
    // that 0.
    EXPECT_EQ(queries[0].value("commentId", -1), 0);
    EXPECT_EQ(queries[0].value("count", -1), 24);
    // The default is an int64_t because value() converts to the type of its default; a plain 0
    // would narrow the id to int.
    EXPECT_EQ(queries[0].value("sourceId", int64_t{0}), postId);
    EXPECT_EQ(queries[0].value("sourceCategory", 0), 6);
    ASSERT_EQ(screen->commentList().size(), 24u);
    EXPECT_EQ(texts(*screen).front(), "c30");

    // A second pull-up while the first loads is ignored.
    passLoadingTimes();
    // Both calls run before any answer can be handled, so the second one meets a load in progress.
    // The total of two queries below, one for opening and one for this pair, shows that it sent
    // nothing.
    await(HVCommentRequest::kQueryPre, [&] {
        screen->getMoreComments();
        screen->getMoreComments();
    });
    queries = bodiesOf(kQueryComments);
    ASSERT_EQ(queries.size(), 2u);
    // The next page is asked for by the id of the last row shown. With 30 comments the first page
    // holds c30 to c7, so row 23 is c7 and the second page brings the remaining six, c6 to c1.
    EXPECT_EQ(queries.back().value("commentId", int64_t{0}), screen->commentList()[23]->comment()->commentID);
    ASSERT_EQ(screen->commentList().size(), 30u);
    EXPECT_EQ(texts(*screen).back(), "c1");

    // The newest comments (no id, count 0) replace the list; an empty answer keeps it.
    passLoadingTimes();
    addComments(31, 31);
    await(HVCommentRequest::kQueryNew, [&] { screen->reloadNewest(); });
    EXPECT_FALSE(bodiesOf(kQueryComments).back().contains("commentId"));
    EXPECT_EQ(bodiesOf(kQueryComments).back().value("count", -1), 0);
    // The answer holds all 31 comments, including the 30 already shown. Appending them would give
    // 61 rows, so 31 shows a replacement.
    EXPECT_EQ(screen->commentList().size(), 31u);
    EXPECT_EQ(texts(*screen).front(), "c31");
    // A successful answer with no comments, unlike a refusal, which carries a non-zero state code.
    service.on(kQueryComments, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"comments", nlohmann::json::array()}}));
    passLoadingTimes();
    await(HVCommentRequest::kQueryNew, [&] { screen->reloadNewest(); });
    EXPECT_EQ(screen->commentList().size(), 31u);
}

TEST_F(MicroblogCommentsTest, ARefusedPageEndsThePullUpAndAnswersAboutAnotherPostAreIgnored) {
    addComments(1, 1);
    comments.add(postId + 1, 6, kOther, "elsewhere");
    // Keeps the working handler, since the refusal script takes its place on the same command.
    const auto desk = service.handlerOf(kQueryComments);
    service.on(kQueryComments, service::Script::answerState(9, "拒绝"));
    const auto screen = openComments();
    passLoadingTimes();
    // The footer must leave its loading state after a refusal, or later pull-ups would be ignored.
    EXPECT_EQ(screen->paging()->footer()->state(), RefreshState::normal);
    EXPECT_TRUE(screen->commentList().empty());

    // Another post's comments, asked for by another screen, do not land here.
    service.on(kQueryComments, desk);
    // These queries go through the shared request object, so their notifications reach the open
    // screen as well. It has to compare the source id, as the category is the same 6.
    await(HVCommentRequest::kQueryPre, [&] { HVCommentRequest::getInstance().queryPreComment(0, 24, postId + 1, 6); });
    await(HVCommentRequest::kQueryNew,
          [&] { HVCommentRequest::getInstance().queryNewComment(std::nullopt, 0, postId + 1, 6); });
    EXPECT_TRUE(screen->commentList().empty());
    // Loading still works after the refusal and the foreign answers, and brings just this post's
    // comment.
    await(HVCommentRequest::kQueryPre, [&] { screen->getMoreComments(); });
    EXPECT_EQ(texts(*screen), std::vector<std::string>{"c1"});
}

TEST_F(MicroblogCommentsTest, TheComposerRefusesBlankTextAndAfterACreatedCommentTheListReloads) {
    addComments(1, 2);
    const auto screen = openComments();
    passLoadingTimes();
    screen->startComment();
    settle();
    const auto composer = std::dynamic_pointer_cast<HVUIStartCommentController>(topController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->sourcesId(), postId);
    EXPECT_EQ(composer->sourcesCategory(), 6);

    composer->textView()->setMsgText("  \n ");
    composer->submitComment();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->title(), "发起失败");
    EXPECT_EQ(driver().currentAlert()->message(), "评论内容不能为空！");
    driver().pressAlertButton(0);
    // Blank text is stopped before any request is made.
    EXPECT_TRUE(bodiesOf(kCreateComment).empty());

    const auto desk = service.handlerOf(kCreateComment);
    service.on(kCreateComment, service::Script::answerState(9, "评论已关闭"));
    composer->textView()->setMsgText("count me in");
    // The refusal is awaited through the creation notification; the button is checked inside the
    // action, while the answer is still outstanding.
    await(HVCommentRequest::kCreate, [&] {
        composer->submitComment();
        EXPECT_FALSE(composer->sendButton()->isEnabled());
    });
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "评论已关闭");
    driver().pressAlertButton(0);
    EXPECT_TRUE(composer->sendButton()->isEnabled());
    EXPECT_EQ(topController(), composer);

    service.on(kCreateComment, desk);
    const size_t queriesBefore = bodiesOf(kQueryComments).size();
    // The text is not set again: the refused composer must have kept it, and the body checked next
    // proves that the same words go out. Waiting for the reload covers both the creation and the
    // query that follows it.
    await(HVCommentRequest::kQueryNew, [&] { composer->submitComment(); });
    EXPECT_EQ(bodiesOf(kCreateComment).back().value("content", ""), "count me in");
    EXPECT_EQ(topController(), screen);
    // Exactly one more query, so a created comment reloads the list once.
    EXPECT_EQ(bodiesOf(kQueryComments).size(), queriesBefore + 1);
    EXPECT_EQ(texts(*screen).front(), "count me in");
    // The reloading mark outlasts the answer and is cleared by a timer, so the clock has to move
    // 1500 ms and the run loop has to turn before it is gone.
    EXPECT_TRUE(screen->paging()->newReloading());
    advance(1500ms);
    RunLoop::main().runPending();
    EXPECT_FALSE(screen->paging()->newReloading());
}

}  // namespace
}  // namespace quenta
