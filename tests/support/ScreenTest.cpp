/*
 * Clears the screen-wide singletons that would otherwise carry over between tests. ScreenState
 * does so when made and when destroyed, and ScreenTest gets both by holding one as a member, after
 * its clock base is ready and before that base is torn down.
 */
#include "tests/support/ScreenTest.h"

#include <memory>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/DeterministicTextMeasurer.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"

namespace quenta::test {

void resetScreenState() {
    TextMeasurer::install(std::make_shared<DeterministicTextMeasurer>());
    UIScreen::mainScreen().reset();
    for (const auto& window : UIWindow::windows()) window->close();
    // The qualified call skips any override in the responder's class, so a view's own reaction to
    // losing focus does not run during the reset.
    if (auto responder = UIView::currentFirstResponder()) responder->UIView::resignFirstResponder();
    TouchRouter::shared().reset();
    UIKeyboard::shared().reset();
    UIMenuController::sharedMenuController().reset();
    UIAlertView::dismissAll();
    UIActionSheet::dismissAll();
    UIToastView::dismissAll();
    UIApplication::sharedApplication().reset();
}

ScreenState::ScreenState() { resetScreenState(); }

ScreenState::~ScreenState() { resetScreenState(); }

ScreenTest::ScreenTest() = default;

ScreenTest::~ScreenTest() = default;

}  // namespace quenta::test
