/*
 * Checks action sheets and toasts through their public calls: which index a sheet's buttons get,
 * what a press tells the sheet's delegate, and how long a toast stays in its window. The delegate
 * writes its calls into one list, so a test compares their content, order and number at once. The
 * fixture takes down whatever is still shown when a test ends, and the toast test moves the clock
 * by hand with advance.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class RecordingSheetDelegate : public UIActionSheetDelegate {
public:
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override {
        heard.push_back("clicked " + std::to_string(sheet.tag()) + ":" + std::to_string(index));
        // Dismisses from inside the click call; the press takes the sheet away in any case, so the
        // sheet must still report a single dismissal.
        if (dismissOnClick) sheet.dismissWithClickedButtonIndex(index, false);
    }
    void didDismissWithButtonIndex(UIActionSheet&, int32_t index) override {
        heard.push_back("dismissed " + std::to_string(index));
    }
    std::vector<std::string> heard;
    bool dismissOnClick = false;
};

class UIDialogTest : public test::ScreenTest {
protected:
    // Visible sheets and toasts are asked of the classes, not of a window, so anything left up
    // here would still be listed in the next test.
    ~UIDialogTest() override {
        UIActionSheet::dismissAll();
        UIToastView::dismissAll();
    }
};

TEST_F(UIDialogTest, ActionSheetIndexesPutTheDestructiveButtonFirstAndCancelLast) {
    struct Case {
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        // Both indexes count into titles, and -1 means the sheet has no such button: with two
        // other buttons and no destructive one, cancel gets 2.
        int32_t cancelIndex;
        int32_t destructiveIndex;
    };
    const std::vector<Case> cases{
        {"取消", "退出登录", {}, {"退出登录", "取消"}, 1, 0},
        {"取消", std::nullopt, {"删除", "云端删除"}, {"删除", "云端删除", "取消"}, 2, -1},
        {std::nullopt, "删除联系人", {"另存"}, {"删除联系人", "另存"}, -1, 0},
        {std::nullopt, std::nullopt, {}, {}, -1, -1},
    };
    for (const auto& c : cases) {
        UIActionSheet sheet("", {}, c.cancel, c.destructive, c.others);
        EXPECT_EQ(sheet.buttonTitles(), c.titles);
        EXPECT_EQ(sheet.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(sheet.destructiveButtonIndex(), c.destructiveIndex);
    }
}

TEST_F(UIDialogTest, PressingASheetButtonTellsTheDelegateOnceAndTakesTheSheetAway) {
    const auto window = std::make_shared<UIWindow>();
    // A delegate that leaves the sheet alone and one that dismisses it itself must hear the same
    // two calls.
    for (const bool dismissOnClick : {false, true}) {
        const auto delegate = std::make_shared<RecordingSheetDelegate>();
        delegate->dismissOnClick = dismissOnClick;
        auto sheet = std::make_shared<UIActionSheet>("请选择", delegate, "取消", std::nullopt,
                                                     std::vector<std::string>{"删除", "云端删除"});
        sheet->setTag(101);
        sheet->showInView(window);
        EXPECT_EQ(UIActionSheet::visibleSheets(), std::vector<std::shared_ptr<UIActionSheet>>{sheet});
        EXPECT_EQ(sheet->shownInView(), window);
        sheet->pressButton(1);
        sheet->pressButton(2);  // gone: a second tap is lost
        sheet->pressButton(7);
        EXPECT_EQ(delegate->heard, (std::vector<std::string>{"clicked 101:1", "dismissed 1"}));
        EXPECT_TRUE(UIActionSheet::visibleSheets().empty());
    }
}

TEST_F(UIDialogTest, ToastsStandInTheWindowForTheirDurationOnTheClock) {
    const auto window = std::make_shared<UIWindow>();
    const auto toast = UIToastView::show(window, "已保存", 2.0, "center");
    const auto brief = UIToastView::show(window, "网络异常", 1.0, "nowhere");
    // An unknown position name falls back to the center.
    EXPECT_EQ(brief->position(), "center");
    // Three wide characters of 14 points, a line of 17, and a padding of 10 on each side.
    EXPECT_EQ(toast->frame().size, (Size{62, 37}));
    EXPECT_EQ(toast->center(), window->bounds().center());
    EXPECT_EQ(toast->superview(), window);
    // The brief toast's 1.0 second is over exactly here; the other one must still stand at 1999 ms
    // and be gone at 2000.
    advance(1s);
    EXPECT_EQ(UIToastView::visibleToasts(), std::vector<std::shared_ptr<UIToastView>>{toast});
    advance(999ms);
    EXPECT_EQ(toast->superview(), window);
    advance(1ms);
    EXPECT_TRUE(UIToastView::visibleToasts().empty());
    EXPECT_EQ(toast->superview(), nullptr);
}

}  // namespace
}  // namespace quenta
