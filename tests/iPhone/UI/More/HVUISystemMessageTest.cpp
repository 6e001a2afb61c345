#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Core/Business/HVAdInfoDataManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListViewController.h"
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/More/HVUISystemMessage.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "tests/iPhone/UI/More/LocalServiceMaintainer.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"
#include "tools/local-service/AccountDesk.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kMarch2025 = 1741089600000;     // 2025-03-04 12:00 UTC
constexpr int64_t kFebruary2026 = 1769947200000;  // 2026-02-01 12:00 UTC

std::shared_ptr<HVModelAdInfo> ad(int64_t id, const std::string& title, int64_t created) {
    auto made = std::make_shared<HVModelAdInfo>();
    made->adID = id;
    made->title = title;
    made->content = "内容 " + title;
    made->photoResId = "ad-photo-" + std::to_string(id);
    made->createTime = created;
    return made;
}

class HVUISystemMessageTest : public test::ScreenTest {
protected:
    ~HVUISystemMessageTest() override {
        window->close();
        settleBackgroundWork();
    }
    // The tab's screen shown in a window, as the main window holds it.
    void show() {
        navigation = std::make_shared<UINavigationController>(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
    }
    // The texts of the rows, top to bottom (an advertisement by its title).
    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        auto& table = *screen->sysMessageTableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                table.scrollToRowAtIndexPath({section, row}, UITableView::ScrollPosition::none, false);
                table.layoutIfNeeded();
                std::string text;
                for (const auto& label : test::findViews<UILabel>(table.cellForRowAtIndexPath({section, row}))) {
                    if (text.empty()) text = label->text();
                }
                texts.push_back(text);
            }
        }
        return texts;
    }
    std::shared_ptr<UIViewController> tapRow(NSIndexPath path) {
        EXPECT_TRUE(driver().selectRow(*screen->sysMessageTableView(), path));
        advance(1s);
        auto shown = navigation->topViewController();
        EXPECT_TRUE(shown->hidesBottomBarWhenPushed());
        EXPECT_FALSE(screen->sysMessageTableView()->indexPathForSelectedRow());
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
        return shown;
    }

    test::SignedInStore store;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<HVUISystemMessage> screen = std::make_shared<HVUISystemMessage>();
    std::shared_ptr<UINavigationController> navigation;
};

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

TEST_F(HVUISystemMessageTest, StoredAdsComeFirstWithTheirDatesAndEachRowOpensItsScreen) {
    HVAdInfoDataManager().resetAllAds({ad(12, "春季活动", kMarch2025), ad(13, "新品", kFebruary2026)});
    show();
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"春季活动", "新品", "常用联系人", "我的文档", "存档消息", "电话会议"}));
    auto& table = *screen->sysMessageTableView();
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

TEST_F(HVUISystemMessageTest, AnAnswerFromAnotherThreadIsShownOnTheMainThreadBeforeTheCallerGoesOn) {
    show();
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        screen->onQueryAdInfosResponse({ad(31, "线程广告", kFebruary2026)});
        returned = true;
        loop().post([] {});  // wakes the waiting loop to see the flag
    });
    ASSERT_TRUE(loop().runUntil([&] { return returned.load(); }));
    worker.join();
    // The list changed on the main thread before the call returned: nothing is left to run.
    EXPECT_EQ(rowTexts().front(), "线程广告");
}

TEST_F(HVUISystemMessageTest, TheAdPageEscapesEveryValueOfItsQuery) {
    HVSettings::getInstance()->setLoginMobileNumber("139&sessionId=x");
    HVModelAdInfo wide;
    wide.adID = int64_t{5000000000};
    const std::string url = HVUISystemMessage::adPageURL(wide);
    EXPECT_NE(url.find("?adId=5000000000&loginName=139%26sessionId%3Dx&clientNativeId="), std::string::npos) << url;
}

TEST_F(HVUISystemMessageTest, EveryAppearanceAsksTheServiceUntilAdsArriveAndTheAnswerReplacesTheList) {
    service::LocalService service;
    service::SessionDesk sessions{service};
    service::AccountDesk accounts{service, sessions};
    test::LocalServiceMaintainer maintainer(service, [this] { settleBackgroundWork(); });
    SessionMaintainer::getInstance()->connect();
    ASSERT_TRUE(loop().runUntil([] { return SessionMaintainer::getInstance()->isConnected(); }));
    const auto asked = [&] {
        size_t count = 0;
        for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == 7106;
        return count;
    };

    show();  // loading asks once, appearing once more while none are held
    ASSERT_TRUE(loop().runUntil([&] { return asked() == 2; }));
    accounts.setAds(nlohmann::json::array({{{"id", 21}, {"title", "新活动"}, {"createTime", kFebruary2026}}}));
    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(loop().runUntil([&] { return !rowTexts().empty() && rowTexts().front() == "新活动"; }));
    EXPECT_EQ(asked(), 3u);
    ASSERT_EQ(HVAdInfoDataManager().getAllAds().size(), 1u);

    navigation->pushViewController(std::make_shared<UIViewController>(), false);
    advance(1s);
    navigation->popViewControllerAnimated(false);
    advance(1s);
    EXPECT_EQ(asked(), 3u);  // ads are held now
}

}  // namespace
}  // namespace quenta
