/*
 * Drives the document list and the document chooser against scripted service answers, and checks
 * both what they show and what they ask for. Command 13102 is answered with pages built by page(),
 * and 13103 with the state given to a deletion. The rows are compared as lists of ids, so order,
 * duplicates and gaps all show up in one comparison. Request counts grow over a whole test, so
 * later waits include the earlier requests. The last test runs without a signed-in user and covers
 * a query that fails while the view is being made.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/Foundation/RunLoop.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

nlohmann::json documentJson(int64_t id, const std::string& name, const std::string& mime = "application/pdf") {
    // Noon UTC keeps the calendar day the same in time zones from UTC-12 to UTC+11, so the date
    // text checked in the row doesn't depend on the usual zones.
    return {{"id", id}, {"documentName", name}, {"mimeType", mime}, {"resourceId", "res-" + std::to_string(id)},
            {"showSize", "1.00K"}, {"createTime", 1699963200000LL}};  // 2023-11-14 12:00 UTC
}

// Documents ids from..down-to (newest first), as one answer of the page query.
nlohmann::json page(int64_t from, int64_t to) {
    // Starting from an explicit array makes an empty range answer [] and not null: page(0, 1) adds
    // nothing because 0 >= 1 is false, while page(30, 6) gives 30 - 6 + 1 = 25 documents.
    nlohmann::json documents = nlohmann::json::array();
    for (int64_t id = from; id >= to; --id) documents.push_back(documentJson(id, "文档" + std::to_string(id)));
    return {{"stateCode", 0}, {"stateDesc", ""}, {"documents", documents}};
}

class DocumentListsTest : public test::SignedInScreenFixture {
protected:
    // The page-query requests the service received: their "documentId" (0 for none) and "count".
    std::vector<std::pair<int64_t, int64_t>> pageQueries() const {
        std::vector<std::pair<int64_t, int64_t>> asked;
        for (const auto& frame : service.receivedFrames()) {
            if (frame.packet.command != 13102) continue;
            const auto& body = frame.packet.body;
            asked.emplace_back(body.value("documentId", int64_t{0}), body.value("count", int64_t{0}));
        }
        return asked;
    }
    static std::vector<int64_t> ids(const DocumentListController& list) {
        std::vector<int64_t> out;
        // A document without an id becomes -1, so it still takes a place in the list and makes a
        // comparison fail visibly.
        for (const auto& document : list.arrFiles()) out.push_back(document.documentID.value_or(-1));
        return out;
    }
    // Needed where no rows are expected and so there are none to wait for: the request count shows
    // that the query went out, and settling lets its answer be handled.
    void waitForAnswers(size_t count) {
        waitFor([&] { return pageQueries().size() >= count; }, "the page queries");
        settleBackgroundWork();
    }
    static void waitForRows(const DocumentListController& list, size_t count) {
        // A timeout is a fatal failure that leaves only this helper, and the calling test goes on.
        // More rows than asked for also satisfy the wait, so exact contents are checked by the
        // callers.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return list.arrFiles().size() >= count; })) << "the rows";
    }
};

TEST_F(DocumentListsTest, MyDocumentsPagesByTheLastIdMergesWithoutDuplicatesAndShowsThePlaceholderOnlyWhenEmpty) {
    int answer = 0;
    // The first page is empty, the second fills the list with 30 to 6, and the third overlaps it
    // with 8 to 3.
    const std::vector<nlohmann::json> answers{page(0, 1) /* none */, page(30, 6), page(8, 3)};
    service.on(13102, [&](const service::ReceivedFrame&) {
        // The index stops at the last page, so any further query would get 8 to 3 again instead of
        // running past the end of the vector.
        return std::vector<service::ServiceReply>{{answers.at(std::min<size_t>(answer++, answers.size() - 1))}};
    });
    auto list = std::make_shared<HVUIMyDocumentController>();
    push(list);
    EXPECT_EQ(list->title(), "文档");
    ASSERT_TRUE(loop().runUntil([&] { return !list->loadingActivity()->isAnimating(); })) << "the first answer";
    EXPECT_TRUE(list->arrFiles().empty());
    EXPECT_FALSE(list->tipView()->isHidden()) << "an empty first answer shows the placeholder";

    list->refreshTableFooterDidTriggerRefresh(*list->refreshFooterView());  // pull-up on an empty list
    EXPECT_TRUE(list->reloading());
    waitForRows(*list, 25);
    EXPECT_EQ(ids(*list).size(), 25u);
    EXPECT_TRUE(list->tipView()->isHidden());
    // The rows are there, but the list still counts as reloading, so this pull-up must send
    // nothing. Only after the two seconds below is the flag down and the next pull-up accepted.
    list->refreshTableFooterDidTriggerRefresh(*list->refreshFooterView());
    EXPECT_EQ(pageQueries().size(), 2u) << "no second pull-up while the first is waited for";
    advance(2s);
    EXPECT_FALSE(list->reloading());
    list->refreshTableFooterDidTriggerRefresh(*list->refreshFooterView());
    waitForRows(*list, 28);
    // The first two queries carry no id because the list was empty both times. The third carries
    // 6, the id of the last row, and each asks for 25 documents.
    EXPECT_EQ(pageQueries(), (std::vector<std::pair<int64_t, int64_t>>{{0, 25}, {0, 25}, {6, 25}}));
    // The third page has six documents. Ids 8, 7 and 6 are dropped as known, which leaves 25 + 3 =
    // 28 rows.
    EXPECT_EQ(ids(*list).size(), 28u) << "8 to 6 were listed already; 5 to 3 are added at the end";
    EXPECT_EQ(ids(*list).back(), 3);

    const auto cell = list->tableViewFiles()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    std::vector<std::string> texts;
    // Labels without text are passed over, so the comparison covers just the name, size and date
    // the row shows, in the order the views are found.
    for (const auto& label : test::findViews<UILabel>(cell)) {
        if (!label->text().empty()) texts.push_back(label->text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"文档30", "1.00K", "2023年11月14日"}));
    // The footer has to start at or below the end of the rows, or it would cover the last ones.
    EXPECT_GE(list->refreshFooterView()->frame().origin.y, list->tableViewFiles()->heightOfTableView());
}

TEST_F(DocumentListsTest, RowIconsFollowTheShortTypeOfTheMimeType) {
    // Whole families share an icon, as audio and video do here, while an unknown type and an empty
    // one both fall back to the plain file icon.
    const std::pair<const char*, const char*> cases[] = {
        {"application/pdf", "ic_file_pdf_blue"}, {"application/msword", "ic_file_doc_blue"},
        {"text/plain", "ic_file_txt_blue"},      {"text/html", "ic_file_htm_blue"},
        {"audio/amr", "ic_file_music_blue"},     {"video/mp4", "ic_file_video_blue"},
        {"application/x-unknown", "ic_file"},    {"", "ic_file"},
    };
    for (const auto& [mime, icon] : cases) EXPECT_EQ(DocumentRowCell::iconName(mime), icon) << mime;
}

TEST_F(DocumentListsTest, ATapOpensTheDocumentAndARefusedDeletionBringsTheRowBack) {
    service.on(13102, service::Script::answer(page(3, 1)));
    service.on(13103, service::Script::answerState(5, "文档不存在"));
    auto list = std::make_shared<HVUIMyDocumentController>();
    push(list);
    waitForRows(*list, 3);
    ASSERT_EQ(ids(*list), (std::vector<int64_t>{3, 2, 1}));

    // Row 1 of 3, 2, 1 is document 2, which is why the viewer must carry its name and its resource
    // id.
    ASSERT_TRUE(driver().selectRow(*list->tableViewFiles(), {0, 1}));
    advance(1s);
    const auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->caption(), "文档2");
    EXPECT_FALSE(viewer->changeCaption());
    EXPECT_EQ(viewer->resInfo()->resID(), "res-2");
    EXPECT_EQ(viewer->resInfo()->resMimeType(), "application/pdf");
    EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
    // The list has to be on top again before the swipe, and the pop goes without animation to keep
    // the viewer out of the way.
    navigation->popViewControllerAnimated(false);
    advance(1s);

    ASSERT_TRUE(driver().swipeDelete(*list->tableViewFiles(), {0, 1}));
    // The row goes before the service has answered. State 5 then refuses the deletion, and the row
    // must return between 3 and 1, not at the end.
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{3, 1})) << "gone at once";
    waitFor([&] { return ids(*list).size() == 3; }, "the refusal");
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{3, 2, 1})) << "back in its place";
    ASSERT_FALSE(toasts->toasts().empty());
    EXPECT_EQ(toasts->toasts().back().text, "文档不存在");
    EXPECT_EQ(framesOf(13103), 1u);

    service.on(13103, service::Script::answerState(0, ""));
    ASSERT_TRUE(driver().swipeDelete(*list->tableViewFiles(), {0, 0}));
    // The count is 2 because the refused deletion was the first. Settling afterwards gives a row
    // wrongly put back the time to appear before the ids are compared.
    waitFor([&] { return framesOf(13103) == 2; }, "the deletion");
    settleBackgroundWork();
    EXPECT_EQ(ids(*list), (std::vector<int64_t>{2, 1}));
}

// Records each document handed over in order, so a second handover or a wrong one changes the
// vector.
struct ChosenFiles : HVUIDocumentSelectDelegete {
    std::vector<int64_t> chosen;
    void addFile(const HVModelDocument& document) override { chosen.push_back(document.documentID.value_or(-1)); }
};

TEST_F(DocumentListsTest, TheChooserHandsOverTheLastTappedRowOnConfirmAndNothingWithoutOne) {
    service.on(13102, service::Script::answer(page(3, 1)));
    auto files = std::make_shared<ChosenFiles>();
    auto chooser = std::make_shared<HVUIDocumentSelectController>();
    chooser->setDelegate(files);
    push(chooser);
    waitForRows(*chooser, 3);
    EXPECT_EQ(chooser->title(), "选择文档");
    EXPECT_FALSE(driver().swipeDelete(*chooser->tableViewFiles(), {0, 0})) << "no deletion here";

    // The choice moves from row 0 to row 2, and a second tap on row 2 must keep it, not switch it
    // off. Row 2 holds document 1, the id expected after confirming.
    ASSERT_TRUE(driver().selectRow(*chooser->tableViewFiles(), {0, 0}));
    ASSERT_TRUE(driver().selectRow(*chooser->tableViewFiles(), {0, 2}));
    ASSERT_TRUE(driver().selectRow(*chooser->tableViewFiles(), {0, 2}));
    const auto checked = [&](int row) {
        return chooser->tableViewFiles()->cellForRowAtIndexPath({0, row})->accessoryType() ==
               UITableViewCell::AccessoryType::checkmark;
    };
    EXPECT_FALSE(checked(0));
    EXPECT_TRUE(checked(2));
    EXPECT_FALSE(chooser->tableViewFiles()->indexPathForSelectedRow()) << "tapped rows are deselected";

    chooser->selectDoc();
    advance(1s);
    EXPECT_EQ(files->chosen, std::vector<int64_t>{1});
    EXPECT_NE(topController(), chooser);

    auto empty = std::make_shared<HVUIDocumentSelectController>();
    empty->setDelegate(files);
    push(empty);
    // The first chooser already sent one query, so the second chooser's query is number 2.
    waitForAnswers(2);
    empty->selectDoc();
    advance(1s);
    // The same recorder serves both choosers, so an unchanged {1} means the second one added
    // nothing.
    EXPECT_EQ(files->chosen, std::vector<int64_t>{1}) << "confirming without a choice only closes";
    EXPECT_NE(topController(), empty);
}

// Without a session the page query fails at once, while the list is still being made.
class DocumentListsWithoutSessionTest : public test::ScreenTest {};

TEST_F(DocumentListsWithoutSessionTest, AFailureAnsweredWhileTheViewIsMadeLeavesAnEmptyListWithItsPlaceholder) {
    auto list = std::make_shared<HVUIMyDocumentController>();
    // Asking for the view is what makes it, and the query fails during that step, before the
    // spinner and the placeholder can be relied on to be in their final state.
    ASSERT_TRUE(list->view());
    loop().runUntil([&] { return !list->loadingActivity()->isAnimating(); });
    EXPECT_TRUE(list->arrFiles().empty());
    EXPECT_FALSE(list->tipView()->isHidden());
}

}  // namespace
}  // namespace quenta
