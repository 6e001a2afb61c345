/*
 * Tests a group's home screen: its segments, the paging of posts, how authors are named and the
 * long-press menu of a post. Posts are stored before openHome, which loads the newest page; later
 * pages come from the list's paging or from refreshWeibo, and each is awaited by its notification.
 * The list must accept a page only for its own dialog. Loading indicators outlast the answers, so
 * the paging cases also let loading times pass before they pull or check the footer.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Activity/HVUIGroupWeiboControllerTest.h"

namespace quenta::test {
namespace {

// Frame number of the request that keeps a post as a favorite.
constexpr uint32_t kKeep = 11101;

TEST_F(HVUIGroupWeiboControllerTest, OpeningAGroupWithoutPostsAsksOnceForTheNewest30AndShowsTheTip) {
    const auto home = openHome();
    const auto queries = postQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_FALSE(queries[0].contains("userMessageId"));  // none: the newest
    EXPECT_EQ(queries[0].value("count", -1), 30);
    EXPECT_EQ(queries[0].value("dialogId", ""), dialogId());
    EXPECT_TRUE(HVMessageGroupBuzManager().isCurrentGroup(group));
    EXPECT_FALSE(home->dataTableView()->tipsView()->isHidden());
    // The file list already has its group while its segment has not been chosen yet.
    ASSERT_TRUE(home->fileListTableView()->msgGroup());
    EXPECT_EQ(home->fileListTableView()->msgGroup()->msgGroupID, group);
    EXPECT_TRUE(home->noticeTableView()->isHidden());
}

TEST_F(HVUIGroupWeiboControllerTest, SegmentsShowTheirViewAndSettingsFallsBackToThePosts) {
    const auto home = openHome();
    struct Case {
        int segment;
        bool posts, refresh, files, notices;
    };
    // The posts segment comes last because it is the one shown on opening; returning to it from
    // the notices proves that its view comes back.
    for (const Case& c : {Case{1, false, false, true, false}, Case{2, false, false, false, true}, Case{0, true, true, false, false}}) {
        home->groupSegment()->setSelectedSegmentIndex(c.segment);
        // The handler is called explicitly after the index is set, as a tap on the segment would
        // do both.
        home->segmentedChange();
        EXPECT_EQ(!home->dataTableView()->isHidden(), c.posts) << c.segment;
        EXPECT_EQ(!home->btnRefresh()->isHidden(), c.refresh) << c.segment;
        EXPECT_EQ(!home->fileListTableView()->isHidden(), c.files) << c.segment;
        EXPECT_EQ(!home->noticeTableView()->isHidden(), c.notices) << c.segment;
        EXPECT_FALSE(home->btnCreate()->isHidden()) << c.segment;
    }
    // Settings has no view inside this screen: it opens a screen of its own, and the segment
    // returns to the posts so that the home is in order when the user comes back.
    home->groupSegment()->setSelectedSegmentIndex(HVUIGroupWeiboController::kSettings);
    home->segmentedChange();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIGroupWeiboSettingController>(topController()));
    EXPECT_EQ(home->groupSegment()->selectedSegmentIndex(), HVUIGroupWeiboController::kPosts);
    EXPECT_FALSE(home->dataTableView()->isHidden());
}

TEST_F(HVUIGroupWeiboControllerTest, PagesGoBackBy30FromTheLastServerIdAndTheNewestPageReplacesTheList) {
    std::vector<int64_t> ids;
    // ids[0] belongs to "post 1", so ids[n] is the id of post n + 1.
    for (int i = 1; i <= 35; ++i) ids.push_back(addPost(kColleague, "post " + std::to_string(i)));
    const auto home = openHome();
    const auto& list = *home->dataTableView();
    ASSERT_EQ(list.weiboArray().size(), 30u);
    EXPECT_EQ(list.weiboArray().front()->msgText, "post 35");
    // The newest 30 of 35 posts run from 35 down to 6, and post 6 is ids[5]. This id is what the
    // next older page is asked with.
    EXPECT_EQ(list.weiboArray().back()->serverID, ids[5]);
    EXPECT_TRUE(list.tipsView()->isHidden());

    // The pull-up answered at once still loads for a second; a second pull meanwhile is ignored.
    passLoadingTimes();
    await(HVWeiboRequest::kQueryPre, [&] { list.paging()->loadOlder(); });
    EXPECT_EQ(postQueries().back().value("userMessageId", -1), ids[5]);
    // The older page brings the remaining posts 5 to 1, appended to the 30 shown.
    EXPECT_EQ(list.weiboArray().size(), 35u);
    EXPECT_EQ(list.paging()->footer()->state(), RefreshState::loading);
    list.paging()->loadOlder();
    // The two queries are the one on opening and the first pull-up; the second pull-up added none.
    EXPECT_EQ(postQueries().size(), 2u);
    passLoadingTimes();
    EXPECT_EQ(list.paging()->footer()->state(), RefreshState::normal);

    // The newest page replaces the list; an empty one keeps it.
    addPost(kOther, "post 36");
    await(HVWeiboRequest::kQueryNew, [&] { home->refreshWeibo(); });
    // The list shrinks from 35 to 30: the page with posts 36 to 7 takes the place of the old rows
    // and is not merged with them.
    EXPECT_EQ(list.weiboArray().size(), 30u);
    EXPECT_EQ(list.weiboArray().front()->msgText, "post 36");
    // From here on the service answers successfully but without posts, which must not empty the
    // list.
    service.on(kHistory, service::Script::answer(nlohmann::json{{"stateCode", 0}, {"userMessages", nlohmann::json::array()}}));
    await(HVWeiboRequest::kQueryNew, [&] { home->refreshWeibo(); });
    EXPECT_EQ(list.weiboArray().size(), 30u);
}

TEST_F(HVUIGroupWeiboControllerTest, ARefusedPageEndsTheFooterAndAnAnswerForAnotherGroupIsIgnored) {
    addPost(kColleague, "mine");
    const auto home = openHome();
    auto& list = *home->dataTableView();
    // The loading begun on opening has to run out first, or the pull-up below would be ignored.
    passLoadingTimes();

    service.on(kHistory, service::Script::answerState(9, "拒绝"));
    await(HVWeiboRequest::kQueryPre, [&] { list.paging()->loadOlder(); });
    passLoadingTimes();
    // A refusal must release the footer as an answer with posts does, or no further page could be
    // pulled.
    EXPECT_EQ(list.paging()->footer()->state(), RefreshState::normal);
    EXPECT_FALSE(list.paging()->historyReloading());

    // A page of another group's dialog (asked while that group was open) is not this list's.
    auto late = std::make_shared<HVModelMessage>();
    late->serverID = 50;
    late->msgText = "elsewhere";
    // The notifications are posted directly, with a success code and a real message, so the
    // foreign dialog id is the only ground for dropping them. Both directions are tried.
    for (const char* name : {HVWeiboRequest::kQueryNew, HVWeiboRequest::kQueryPre}) {
        HVNotificationCenter::postNotificationName(
            name, {},
            {{"stateCode", int64_t{0}},
             {"arrResult", std::vector<std::shared_ptr<HVModelMessage>>{late}},
             {HVWeiboRequest::kDialogIdKey, std::string("Qun-999")}});
    }
    settle();
    EXPECT_EQ(shownTexts(list), std::vector<std::string>{"mine"});
}

// A post's and a comment's author line: the member's name; a member without one reads as the
// directory names the mobile, and the mobile itself when the directory has no name either.
TEST_F(HVUIGroupWeiboControllerTest, AuthorsWithoutAMemberNameAreSignedByTheirDirectoryNameOrElseTheirMobile) {
    const std::string named = "13700000077";
    // The group must exist before the home opens. Two members have no name; the third is 老李 here
    // but 李四 in the directory, which shows that the member's name wins.
    group = sharedGroupNamed({{kColleague, ""}, {kOther, ""}, {named, "老李"}});
    // kOther is left out of the directory on purpose: with no name in either place, the mobile
    // itself is expected.
    HVOrganizaionManager::getInstance()->dbQueue()->inTransaction([&](SQLiteDatabase& db, bool&) {
        const std::pair<std::string, const char*> listed[] = {{kColleague, "林"}, {named, "李四"}};
        // One number serves as struct id and member id, which ties the tree row to the member row.
        int64_t id = 901;
        for (const auto& [mobile, name] : listed) {
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id) values (?, 1, 7, ?, 1, ?)",
                             id, name, id);
            db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile) values (?, 7, ?, ?)", id, name, mobile);
            ++id;
        }
    });
    const std::pair<std::string, std::string> expected[] = {{kColleague, "林"}, {kOther, kOther}, {named, "老李"}};
    // Posts are looked up by their text because the list shows the newest first, not in the order
    // they were added.
    std::map<std::string, std::string> postedBy;  // text -> the line expected over it
    for (const auto& [author, line] : expected) {
        addPost(author, "post of " + author);
        postedBy["post of " + author] = line;
    }
    const auto home = openHome();
    auto& list = *home->dataTableView();
    ASSERT_EQ(list.weiboArray().size(), 3u);
    for (int row = 0; row < 3; ++row) {
        const auto posts = test::findViews<HVUIWeiboView>(list.cellForRowAtIndexPath({0, row}));
        ASSERT_EQ(posts.size(), 1u);
        const std::string text = list.weiboArray()[static_cast<size_t>(row)]->msgText.value_or("");
        EXPECT_TRUE(test::findViewWithText(posts[0], postedBy[text])) << text;
    }

    // All comments go under the first post shown; its author does not matter for the comments' own
    // author lines.
    const int64_t postId = list.weiboArray()[0]->serverID.value_or(0);
    for (const auto& entry : expected) comments.add(postId, 6, entry.first, "comment of " + entry.first);
    auto screen = HVUICommentController::initWithSource(list.weiboArray()[0], group);
    await(HVCommentRequest::kQueryPre, [&] { push(screen); });
    ASSERT_EQ(screen->commentList().size(), 3u);
    for (int row = 0; row < 3; ++row) {
        const auto cell = std::dynamic_pointer_cast<HVUICommentTableViewCell>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        const std::string author = screen->commentList()[static_cast<size_t>(row)]->comment()->loginName.value_or("");
        // The expected line is found by the comment's author, so the case does not depend on the
        // order of the comments.
        const auto line = std::find_if(std::begin(expected), std::end(expected), [&](const auto& e) { return e.first == author; });
        ASSERT_NE(line, std::end(expected)) << author;
        EXPECT_EQ(cell->memberName()->text(), line->second) << author;
    }
}

TEST_F(HVUIGroupWeiboControllerTest, ALongPressOffersCopyAndKeepOnlyForAPostWithText) {
    const int64_t id = addPost(kColleague, "keep me");
    const auto home = openHome();
    auto& list = *home->dataTableView();
    const auto posts = test::findViews<HVUIWeiboView>(list.cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(posts.size(), 1u);
    // The press goes to the post's own view; the main loop is then run so that the menu is up
    // before it is read.
    ASSERT_TRUE(driver().longPress(*posts[0]));
    RunLoop::main().runPending();
    auto& menu = UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.visibleItems().size(), 2u);
    EXPECT_EQ(menu.visibleItems()[0].title, "复制");
    EXPECT_EQ(menu.visibleItems()[1].title, "收藏");
    menu.chooseItem(0);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "keep me");

    // "收藏" keeps the post as a favorite of category 0; the request shows its toast.
    await(HVFavoriteRequest::kCreate, [&] { posts[0]->favMsg(); });
    // The posted favorite names its source: sourceId must be the id of the post that was pressed.
    const auto kept = bodiesOf(kKeep);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value("sourceId", 0), id);
    EXPECT_EQ(kept[0].value("sourceCategory", -1), 0);
    ASSERT_FALSE(toasts->toasts().empty());
    EXPECT_EQ(toasts->toasts().back().text, "收藏成功");

    // A message without text is shown in a view of its own, put into the window so that it can be
    // pressed.
    auto silent = HVUIWeiboView::initWithFrame({0, 0, 320, 60}, std::make_shared<HVModelMessage>());
    window->addSubview(silent);
    // The menu is hidden first, so that finding it hidden after the press means this view did not
    // open it.
    menu.setMenuVisible(false, false);
    driver().longPress(*silent);
    RunLoop::main().runPending();
    EXPECT_FALSE(menu.isMenuVisible());
}

}  // namespace
}  // namespace quenta::test
