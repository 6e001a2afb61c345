/*
 * Taps an article that links to a web page and checks which address the web screen opens. The
 * signed-in user's name and number are added as _ckey only when the article's flag is 1 and the
 * link goes to the service's own web host over http or https. Other links open unchanged.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/Shared/HVChatExtendURLViewTest.h"

namespace quenta::test {
namespace {

TEST_F(HVChatExtendURLViewTest, TheIdentityGoesOnlyToTheServiceWebHost) {
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";
    auto card = std::make_shared<HVModelMySelfCard>();
    card->alias = "张 三";
    HVMyselfCardDataManager::resetSelfCardCache(card);
    const std::string host = HVSettings::webHost();
    // Encoded in three layers: the name is percent-escaped, with its space as %20, the whole text
    // is turned into Base64, and that is escaped for use in a query.
    const std::string key = PercentEscapes::escapeQueryValue(
        Base64::encode(std::string_view("name=%E5%BC%A0%20%E4%B8%89&telephone=" + std::string(SignedInStore::kMobile))));
    // The key follows "&" when the link already has a query and "?" when it has none, and a port
    // makes no difference. The host must match as a whole: a longer host that begins with it, or
    // its name in the query, earns no key. In "elsewhere.example@x" the host is x, as the part
    // before "@" is only the user.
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
        // Returns to the starting screen, so that the next round finds the web screen it opened
        // itself and not this one.
        navigation->popViewControllerAnimated(false);
        view->removeFromSuperview();
    }
}

}  // namespace
}  // namespace quenta::test
