#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class ModalAlertScriptTest : public test::ScreenTest {};

// A screen's blocking question answered by the test's script through the driver, while a timer
// of the screen fires in the nested run loop.
TEST_F(ModalAlertScriptTest, ABlockingQuestionIsAnsweredByScriptWhileATimerFires) {
    std::vector<std::string> events;
    loop().postAfter(2s, [&] { events.push_back("refresh timer"); });
    loop().postAfter(3s, [&] {
        const auto alert = driver().currentAlert();
        ASSERT_TRUE(alert);
        events.push_back("asked " + alert->title());
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "拍照", "相册"}));
        EXPECT_TRUE(driver().pressAlertButton(2));
    });
    loop().post([&] { advance(5s); });

    EXPECT_EQ(ModalAlert::ask("更换头像", "取消", {"拍照", "相册"}), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"refresh timer", "asked 更换头像"}));
    EXPECT_FALSE(driver().currentAlert());
}

}  // namespace
}  // namespace quenta
