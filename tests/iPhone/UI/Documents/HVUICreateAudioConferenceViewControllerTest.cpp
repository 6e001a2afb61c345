/*
 * Checks how the conference form answers refused creations and a tap made while logged out. A
 * table of scripted service answers runs through one open form, so every refusal after the first
 * also shows that the previous one left the form usable. The last part logs out and shows that the
 * tap is then answered by an alert, without another request.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Documents/HVUICreateAudioConferenceViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(ConferenceCreationTest, RefusalsAreExplainedAndTheFormStaysAsItWas) {
    struct Case {
        int64_t code;
        const char* text;
        const char* title;
        std::vector<std::string> buttons;
        const char* shownStart;  // the message begins with it
    };
    // An empty service text, as with 500, makes the screen fall back to its own sentence.
    const Case cases[] = {
        {9, "余额不足", "", {"取消"}, "余额不足"},
        {901, "会议人数超过上限", "提示", {"知道了"}, "会议人数超过上限\n25人群，资费100群币\n50人群"},
        {902, "需要更大的会议", "提示", {"知道了"}, "需要更大的会议\n"},
        {500, "", "", {"知道了"}, "创建会议失败,请稍后再试!"},
    };
    const auto screen = open({contact("甲", "13700000001")});
    driver().typeText(*screen->confNameTextField(), "x");
    const std::string title = screen->confNameTextField()->text();
    const size_t listed = screen->membersMuArray().size();
    for (const auto& refusal : cases) {
        service.on(15101, service::Script::answerState(refusal.code, refusal.text));
        start(*screen);
        const auto alert = driver().currentAlert();
        ASSERT_TRUE(alert) << refusal.code;
        EXPECT_EQ(alert->title(), refusal.title) << refusal.code;
        EXPECT_EQ(alert->buttonTitles(), refusal.buttons) << refusal.code;
        // With position 0, rfind can match at the very start alone, so a result of 0 means the
        // message has this prefix.
        EXPECT_EQ(alert->message().rfind(refusal.shownStart, 0), 0u) << alert->message();
        if (refusal.code == 901) {
            EXPECT_NE(alert->message().find("请致电"), std::string::npos);
        }
        driver().pressAlertButton(0);
        EXPECT_TRUE(screen->doneBtn()->isEnabled()) << refusal.code;
        EXPECT_TRUE(screen->waitingView()->isHidden()) << refusal.code;
        EXPECT_EQ(screen->confNameTextField()->text(), title);
        EXPECT_EQ(screen->membersMuArray().size(), listed);
    }
    EXPECT_EQ(topController(), screen);

    HVSettings::getInstance()->updateSysStatusLogout();
    screen->doneBtn()->tap();
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), Screen::kOfflineText);
    // Four cases give four requests; a fifth could come from the offline tap alone.
    EXPECT_EQ(bodiesOf(15101).size(), std::size(cases)) << "nothing is sent off line";
}

}  // namespace
}  // namespace quenta::test
