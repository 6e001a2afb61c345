#include "iPhone/UI/Shared/HVChatExtendURLView.h"

#include <gtest/gtest.h>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Shared/HVChatExtendURLViewButton.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

namespace quenta::test {
namespace {

std::shared_ptr<HVModelURLContent> articles(std::vector<HVModelURLContentItem> items) {
    auto content = std::make_shared<HVModelURLContent>();
    for (auto& item : items) content->items.push_back(std::make_shared<HVModelURLContentItem>(std::move(item)));
    return content;
}

HVModelURLContentItem article(const std::string& title, Text summary = std::nullopt, Text link = std::nullopt,
                              uint8_t flag = 0) {
    HVModelURLContentItem item;
    item.title = title;
    item.text = std::move(summary);
    item.url = std::move(link);
    item.flag = flag;
    return item;
}

using HVChatExtendURLViewTest = SharedPartFixture;

TEST_F(HVChatExtendURLViewTest, SizesFromTheCountAndFromTheContent) {
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(0), (Size{200, 280}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(1), (Size{200, 280}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithCount(2), (Size{200, 180}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({})), (Size{200, 280}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a"), article("b"), article("c")})),
              (Size{200, 240}));
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a")})), (Size{200, 210.5}));
    // One line of 15.5 pt is 19 points high with the deterministic metric.
    EXPECT_EQ(HVChatExtendURLView::sizeOfURLMessageViewWithContent(*articles({article("a", std::string("摘要"))})),
              (Size{200, 229.5}));
}

TEST_F(HVChatExtendURLViewTest, AnotherContentRebuildsTheArticlesAndAutoResizeTakesTheirHeight) {
    auto view = std::make_shared<HVChatExtendURLView>(Rect{13, 20, 200, 250});
    view->setAutoResize(true);
    const auto three = articles({article("头条"), article("二"), article("三")});
    view->setContent(three);
    EXPECT_EQ(view->frame(), (Rect{13, 20, 200, 240}));
    ASSERT_EQ(view->subviews().size(), 3u);
    EXPECT_EQ(view->subviews()[1]->frame(), (Rect{0, 120, 200, 60}));
    EXPECT_EQ(view->subviews()[2]->frame(), (Rect{0, 180, 200, 60}));
    // The headline's bold caption keeps its place over the picture through the picture's layouts.
    const auto headlines = findViews<HVUIImageControl>(view->subviews().front());
    ASSERT_FALSE(headlines.empty());
    headlines.front()->setNeedsLayout();
    headlines.front()->layoutIfNeeded();
    EXPECT_EQ(headlines.front()->imageText()->frame(), (Rect{5, 75, 180, 35}));
    const auto first = view->subviews().front();
    view->setContent(three);
    EXPECT_EQ(view->subviews().front(), first);

    view->setContent(articles({article("一篇")}));
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->frame().size, (Size{200, 210.5}));
    EXPECT_TRUE(test::findViewWithText(view, "查看全文"));
}

TEST_F(HVChatExtendURLViewTest, TheIdentityGoesOnlyToTheServiceWebHost) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    auto card = std::make_shared<HVModelMySelfCard>();
    card->alias = "张 三";
    HVMyselfCardDataManager::resetSelfCardCache(card);
    const std::string host = HVSettings::webHost();
    const std::string key = PercentEscapes::escapeQueryValue(
        Base64::encode(std::string_view("name=%E5%BC%A0%20%E4%B8%89&telephone=" + std::string(SignedInStore::kMobile))));
    const struct {
        std::string link;
        uint8_t flag;
        std::string opened;
    } cases[] = {
        {"http://" + host + "/vote?id=1", 1, "http://" + host + "/vote?id=1&_ckey=" + key},
        {"https://" + host + "/vote", 1, "https://" + host + "/vote?_ckey=" + key},
        {"http://" + host + ":8080/vote", 1, "http://" + host + ":8080/vote?_ckey=" + key},
        {"http://" + host + "/vote", 0, "http://" + host + "/vote"},
        {"http://elsewhere.example/vote", 1, "http://elsewhere.example/vote"},
        {"http://" + host + ".elsewhere.example/vote", 1, "http://" + host + ".elsewhere.example/vote"},
        {"http://elsewhere.example@x/?" + host, 1, "http://elsewhere.example@x/?" + host},
        {"ftp://" + host + "/vote", 1, "ftp://" + host + "/vote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto view = std::make_shared<HVChatExtendURLView>(Rect{10, 80, 200, 280});
        view->setOpenScreen(pushingOn(topController()));
        screen->addSubview(view);
        view->setContent(articles({article("一篇", std::nullopt, c.link, c.flag)}));
        ASSERT_EQ(test::findViews<HVChatExtendURLViewButton>(view).size(), 1u);
        // The footer line lets the touch through to the article's button below it.
        driver().tap(*test::findViewWithText(view, "查看全文"));
        const auto web = std::dynamic_pointer_cast<WebHalvomeViewController>(topController());
        ASSERT_TRUE(web);
        EXPECT_EQ(web->url(), c.opened);
        EXPECT_TRUE(web->hidesBottomBarWhenPushed());
        advance(std::chrono::seconds(1));  // the push's animation ends
        navigation->popViewControllerAnimated(false);
        view->removeFromSuperview();
    }
}

}  // namespace
}  // namespace quenta::test
