/*
 * Exercises the system message table from stored advertisements to the screens its rows open.
 * Section 0 holds the advertisements in the order they were stored, and sections 1 to 4 hold one
 * fixed entry apiece. The data must be stored before show(), because the rows are read back
 * straight after it. Each tapRow() result is cast to the expected screen class, so a wrong screen
 * gives null and fails.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "tests/iPhone/UI/More/HVUISystemMessageTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUISystemMessageTest, StoredAdsComeFirstWithTheirDatesAndEachRowOpensItsScreen) {
    HVAdInfoDataManager().resetAllAds({ad(12, "春季活动", kMarch2025), ad(13, "新品", kFebruary2026)});
    show();
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"春季活动", "新品", "常用联系人", "我的文档", "存档消息", "电话会议"}));
    auto& table = *screen->sysMessageTableView();
    // One row spells out the year and the other leaves it off, so both forms of the date text are
    // covered.
    EXPECT_TRUE(test::findViewWithText(table.cellForRowAtIndexPath({0, 0}), "2025年03月04日"));
    EXPECT_TRUE(test::findViewWithText(table.cellForRowAtIndexPath({0, 1}), "02月01日"));
    EXPECT_TRUE(test::findViewWithText(table.cellForRowAtIndexPath({0, 1}), "内容 新品"));
    const auto pictures = test::findViews<HVUIImageControl>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->imageType(), 4);
    EXPECT_EQ(pictures[0]->resourceID(), "ad-photo-12");

    const auto page = std::dynamic_pointer_cast<WebHalvomeViewController>(tapRow({0, 0}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->caption(), "春季活动");
    // The whole address is compared, so the order of the parameters counts and sessionId has to
    // end it with no value. Advertisement 12 from section 0, row 0 becomes adId=12.
    EXPECT_EQ(page->url(), "http://" + HVSettings::webHost() +
                                           "/b/requestAd?adId=12&loginName=" + test::SignedInStore::kMobile +
                                           "&clientNativeId=" + CoreUtils::getClientNativeId() + "&sessionId=");
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIOrgMemberKeepedViewController>(tapRow({1, 0})));
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIMyDocumentController>(tapRow({2, 0})));
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIFavoriteController>(tapRow({3, 0})));
    const auto conferences = std::dynamic_pointer_cast<HVUIAudioConferenceListViewController>(tapRow({4, 0}));
    ASSERT_TRUE(conferences);
    EXPECT_EQ(conferences->type(), 2);
}

}  // namespace
}  // namespace quenta::test
