/*
 * These cases check what HVUISystemMessage lists and when it asks for advertisements. Ads reach
 * the screen either through a direct call of its response method or over a session connected to a
 * local service. Pushing an empty controller and popping it again is how a case makes the screen
 * appear a second time without rebuilding it.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/More/HVUISystemMessageTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUISystemMessageTest, WithoutAdsTheListBeginsWithTheFixedRowsAndTheConferenceRowFollowsTheFlag) {
    HVSettings::changeVersionFunction(HVSettings::kFunctionAudioConference, false);
    show();
    EXPECT_EQ(screen->title(), "个人中心");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"常用联系人", "我的文档", "存档消息"}));

    HVSettings::changeVersionFunction(HVSettings::kFunctionAudioConference, true);
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"常用联系人", "我的文档", "存档消息", "电话会议"}));
}

TEST_F(HVUISystemMessageTest, AnAnswerFromAnotherThreadIsShownOnTheMainThreadBeforeTheCallerGoesOn) {
    show();
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        screen->onQueryAdInfosResponse({ad(31, "线程广告", kFebruary2026)});
        returned = true;
        loop().post([] {});  // wakes the waiting loop to see the flag
    });
    // The loop has to run here before the join: the worker's call returns only after the main
    // thread has shown the answer, so joining first would leave each thread waiting for the other.
    ASSERT_TRUE(loop().runUntil([&] { return returned.load(); }));
    worker.join();
    // The list changed on the main thread before the call returned: nothing is left to run.
    EXPECT_EQ(rowTexts().front(), "线程广告");
}

TEST_F(HVUISystemMessageTest, TheAdPageEscapesEveryValueOfItsQuery) {
    // Unescaped, the & would end loginName and start a second sessionId parameter; escaped, &
    // becomes %26 and = becomes %3D.
    HVSettings::getInstance()->setLoginMobileNumber("139&sessionId=x");
    HVModelAdInfo wide;
    // Larger than any 32-bit integer, so an id narrowed on its way into the URL would come out as
    // other digits.
    wide.adID = int64_t{5000000000};
    const std::string url = HVUISystemMessage::adPageURL(wide);
    EXPECT_NE(url.find("?adId=5000000000&loginName=139%26sessionId%3Dx&clientNativeId="), std::string::npos) << url;
}

TEST_F(HVUISystemMessageTest, EveryAppearanceAsksTheServiceUntilAdsArriveAndTheAnswerReplacesTheList) {
    service::LocalService service;
    service::SessionDesk sessions{service};
    service::AccountDesk accounts{service, sessions};
    // Declared after the service and its desks, so it is destroyed before them and stops the
    // service while they still exist.
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    SessionMaintainer::getInstance()->connect();
    ASSERT_TRUE(loop().runUntil([] { return SessionMaintainer::getInstance()->isConnected(); }));
    // Recounts all received frames on each call, which lets the waits below poll it.
    const auto asked = [&] {
        size_t count = 0;
        for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == 7106;
        return count;
    };

    show();  // loading asks once, appearing once more while none are held
    ASSERT_TRUE(loop().runUntil([&] { return asked() == 2; }));
    // Set once both early queries have arrived, so the query sent on the return is the one
    // expected to bring the ad.
    accounts.setAds(nlohmann::json::array({{{"id", 21}, {"title", "新活动"}, {"createTime", kFebruary2026}}}));
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(loop().runUntil([&] { return !rowTexts().empty() && rowTexts().front() == "新活动"; }));
    EXPECT_EQ(asked(), 3u);
    // The ad must also have been stored, and only once.
    ASSERT_EQ(HVAdInfoDataManager().getAllAds().size(), 1u);

    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_EQ(asked(), 3u);  // ads are held now
}

}  // namespace
}  // namespace quenta::test
