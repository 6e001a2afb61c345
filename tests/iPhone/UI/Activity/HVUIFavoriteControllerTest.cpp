/*
 * Covers the favorites list, its selecting mode and the export of chosen favorites under a
 * document name. Favorites are put into the service's store with keep, and the list is then driven
 * through its paging, removal and ticks, with await holding each step until the matching
 * notification has come. Some cases replace a service handler to get doubled or refused answers.
 * Ids ticked in the list travel to the export screen, whose name rule is tested on its own.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Activity/HVUIFavoriteControllerTest.h"

namespace quenta::test {
namespace {

// Frame numbers of the two requests whose handlers the cases replace.
constexpr uint32_t kQueryNewFavorites = 11104;
constexpr uint32_t kRemove = 11102;

TEST_F(HVUIFavoriteControllerTest, AnEmptyAccountShowsTheTipAndNewerFavoritesGoInFront) {
    const auto screen = open();
    auto& table = *screen->dataTableView();
    // Opening has already waited for the first page, so exactly one query must be on record.
    ASSERT_EQ(bodiesOf(kQueryPre).size(), 1u);
    EXPECT_EQ(bodiesOf(kQueryPre)[0].value("count", 0), 30);
    EXPECT_FALSE(table.tipsView()->isHidden());
    EXPECT_FALSE(table.loadingActivity()->isAnimating());

    keep("first");
    keep("second");
    await(HVFavoriteRequest::kQueryNew, [&] { table.paging()->loadNewer(); });
    // Loaded as newer favorites, the two stand in the order they were kept. A first page puts the
    // latest kept in front, as the c, b, a of a later case shows.
    EXPECT_EQ(texts(table), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(table.tipsView()->isHidden());
}

TEST_F(HVUIFavoriteControllerTest, AnAnswerWhoseEchoedIdIsNoLongerTheFirstIsDiscarded) {
    keep("old");
    const auto screen = open();
    auto& table = *screen->dataTableView();
    ASSERT_EQ(texts(table), std::vector<std::string>{"old"});
    keep("new");
    // Two pulls asked with the same first id: only the first answer is applied.
    service.on(kQueryNewFavorites, service::Script::twice(service.handlerOf(kQueryNewFavorites)));
    await(HVFavoriteRequest::kQueryNew,
          [&] {
              // Both requests carry the id of "old". The first answer puts "new" in front, so the
              // second one's echoed id no longer matches the first row; applying it as well would
              // show "new" twice.
              HVFavoriteRequest::getInstance().queryNewFavorite(table.favoriteArray()[0]->favID, 30);
              HVFavoriteRequest::getInstance().queryNewFavorite(table.favoriteArray()[0]->favID, 30);
          },
          2);
    EXPECT_EQ(texts(table), (std::vector<std::string>{"new", "old"}));

    // An older page asked before the list grew at its end is discarded too.
    await(HVFavoriteRequest::kQueryPre, [&] { HVFavoriteRequest::getInstance().queryPreFavorite(12345, 30); });
    // 12345 is not the id at the end of the list, so the page asked with it has nowhere to be
    // attached.
    EXPECT_EQ(texts(table), (std::vector<std::string>{"new", "old"}));
}

TEST_F(HVUIFavoriteControllerTest, ARefusedRemovalPutsTheFavoriteBackWithTheServicesText) {
    keep("a");
    // The middle favorite is removed, which shows that a refused one returns to its old place and
    // not to an end of the list.
    const int64_t b = keep("b");
    keep("c");
    const auto screen = open();
    auto& table = *screen->dataTableView();
    ASSERT_EQ(texts(table), (std::vector<std::string>{"c", "b", "a"}));

    // The standing handler is saved before it is replaced, so that the second removal below can
    // really succeed.
    const auto desk = service.handlerOf(kRemove);
    service.on(kRemove, service::Script::answerState(7, "收藏不存在"));
    await(HVFavoriteRequest::kRemove, [&] {
        table.removeFavorite(b);
        // This runs before the answer is awaited: the row disappears at once and comes back only
        // on a refusal.
        EXPECT_EQ(texts(table), (std::vector<std::string>{"c", "a"}));
    });
    EXPECT_EQ(texts(table), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_FALSE(toasts->toasts().empty());
    EXPECT_EQ(toasts->toasts().back().text, "收藏不存在");

    service.on(kRemove, desk);
    await(HVFavoriteRequest::kRemove, [&] { table.removeFavorite(b); });
    EXPECT_EQ(texts(table), (std::vector<std::string>{"c", "a"}));
    // The service's own store is checked too, as the table drops a row before the service has
    // agreed.
    EXPECT_EQ(favorites.favoritesOf(kMobile).size(), 2u);
}

// A kept document whose name holds a comma shows its whole name, and the size after the last comma.
TEST_F(HVUIFavoriteControllerTest, AKeptDocumentNamedWithACommaShowsItsWholeName) {
    keep("终稿", {{"resId", "report-id"}, {"mimeType", "text/plain"}, {"attachmentName", "报告,终稿.txt,12.00B"}});
    const auto screen = open();
    auto& table = *screen->dataTableView();
    ASSERT_EQ(texts(table), std::vector<std::string>{"终稿"});
    // The cell is asked from the data source, and its file control shows how the attachment's name
    // was split. A split at the first comma would leave just "报告" as the name.
    const auto chips = test::findViews<HVUIFileControl>(table.dataSource()->cellForRowAtIndexPath(table, {0, 0}));
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->description(), "报告,终稿.txt");
    EXPECT_EQ(chips[0]->fileSize(), "12.00B");
}

TEST_F(HVUIFavoriteControllerTest, RowHeightsFollowTheAttachment) {
    auto favorite = std::make_shared<HVModelFavorite>();
    favorite->content = "x";
    // The height without an attachment is the base, so the checks measure only what the attachment
    // adds and do not depend on the text's height.
    const double plain = HVUIFavoriteView::getViewHeight(favorite);
    favorite->resId = "r1";
    EXPECT_EQ(HVUIFavoriteView::getViewHeight(favorite), plain + 105);  // no MIME type: a picture
    favorite->mimeType = "application/pdf";
    EXPECT_EQ(HVUIFavoriteView::getViewHeight(favorite), plain + 55);
    // A null favorite takes no room.
    EXPECT_EQ(HVUIFavoriteView::getViewHeight(nullptr), 0);
}

TEST_F(HVUIFavoriteControllerTest, SelectingModeTicksOnceAndOffersOnlyCopy) {
    const int64_t a = keep("a");
    const int64_t b = keep("b");
    const auto browsing = open();
    browsing->showSelectFav();
    // The sheet's first button opens a second favorites screen in selecting mode, which loads its
    // own first page; the wait is for that page.
    await(HVFavoriteRequest::kQueryPre, [&] { ASSERT_TRUE(driver().pressSheetButton(0)); });
    const auto selecting = std::dynamic_pointer_cast<HVUIFavoriteController>(topController());
    ASSERT_TRUE(selecting && selecting->canSelected());
    auto& table = *selecting->dataTableView();

    // With nothing ticked the export stops at an alert.
    selecting->exportFav();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "请选择收藏内容！");
    driver().pressAlertButton(0);

    const auto tickOf = [&](int row) {
        return test::findViews<UIButton>(table.cellForRowAtIndexPath({0, row})).at(0);
    };
    // Row 0 is b, the later one, and row 1 is a. Three presses on row 1 tick, untick and tick
    // again, leaving a in the selection once. The ids come out as a, b and not in the row order b,
    // a.
    table.btnCheckClick(*tickOf(1));
    table.btnCheckClick(*tickOf(1));
    table.btnCheckClick(*tickOf(1));
    table.btnCheckClick(*tickOf(0));
    EXPECT_EQ(table.selectedIDArray(), (std::vector<int64_t>{a, b}));

    const auto views = test::findViews<HVUIFavoriteView>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(views.size(), 1u);
    // In selecting mode the long press offers copy alone, and the pressed view becomes the
    // highlighted one.
    ASSERT_TRUE(driver().longPress(*views[0]));
    auto& menu = UIMenuController::sharedMenuController();
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    EXPECT_EQ(menu.visibleItems()[0].title, "复制");
    EXPECT_EQ(HVUIFavoriteView::highlighted(), views[0]);

    selecting->exportFav();
    settle();
    const auto exporter = std::dynamic_pointer_cast<HVUIExportFavController>(topController());
    ASSERT_TRUE(exporter);
    // The export screen receives the ticked ids in the same order.
    EXPECT_EQ(exporter->arrID(), (std::vector<int64_t>{a, b}));
}

// The name field reaches 6 points below its framed box (10, 10, 300, 44): its line, the placeholder
// too, sits in the middle of the box, not at its bottom.
TEST_F(HVUIFavoriteControllerTest, TheNameFieldsLineSitsInTheMiddleOfItsBox) {
    const auto exporter = std::make_shared<HVUIExportFavController>();
    push(exporter);
    const auto& field = exporter->nameField();
    // The caret marks where the line of text sits. It is converted to the screen's view because
    // the box's frame is given in those coordinates.
    const Rect line = *field->convertRectToView(field->caretRect(), exporter->view().get());
    // The box's middle is at 10 + 22 = 32, so the line's centre may lie between 29 and 35.
    EXPECT_NEAR(line.center().y, 10 + 44 / 2.0, 3);
}

TEST_F(HVUIFavoriteControllerTest, TheDocumentNameRuleCountsAChineseCharacterTwice) {
    const auto exporter = std::make_shared<HVUIExportFavController>();
    exporter->setArrID({1});
    push(exporter);
    auto& field = *exporter->nameField();
    struct Case {
        std::string name;
        const char* alert;  // none: exported
    };
    // Twelve Chinese characters count 24 units, which is the limit. Adding 万 makes 26, and ten
    // characters with "abcde" make 25, both too long; 24 Latin letters just fit. The UTF-8 byte
    // length is not the measure: twelve such characters take 36 bytes.
    const std::string twelve = "一二三四五六七八九十百千";
    for (const auto& c : std::vector<Case>{{"", "请输入文档名称！"},
                                            {twelve + "万", "文档名称太长！"},
                                            {"一二三四五六七八九十abcde", "文档名称太长！"},
                                            {twelve, nullptr},
                                            {std::string(24, 'a'), nullptr}}) {
        field.setText(c.name);
        // The screen is reused for all names, so the number of exports is compared with the one
        // before this name.
        const size_t before = bodiesOf(kExport).size();
        // Accepted names are answered with a refusal: the case needs the request and its title,
        // not a finished document.
        if (!c.alert) service.on(kExport, service::Script::answerState(9, "no"));
        exporter->exportFav();
        if (c.alert) {
            ASSERT_TRUE(driver().currentAlert()) << c.name;
            EXPECT_EQ(driver().currentAlert()->message(), c.alert) << c.name;
            driver().pressAlertButton(0);
            EXPECT_EQ(bodiesOf(kExport).size(), before) << c.name;
        } else {
            // The exporting flag falls when the answer has been handled, which frees the screen
            // for the next name.
            waitFor([&] { return !exporter->exporting(); }, "the export's answer");
            settle();
            EXPECT_EQ(bodiesOf(kExport).size(), before + 1) << c.name;
            EXPECT_EQ(bodiesOf(kExport).back().value("title", ""), c.name);
        }
    }
    // Typing: a 25th unit is refused, a 13th Chinese character is not.
    field.setText(std::string(24, 'a'));
    driver().typeText(field, "b");
    EXPECT_EQ(field.text(), std::string(24, 'a'));
    field.setText(twelve);
    // Typing lets this 26-unit name stand although exportFav refuses the same name above, so the
    // check on export is still needed after the one on typing.
    driver().typeText(field, "万");
    EXPECT_EQ(field.text(), twelve + "万");
}

}  // namespace
}  // namespace quenta::test
