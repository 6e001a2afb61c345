/*
 * Checks the order in which view controllers hear of loading, appearing and disappearing, and the
 * rules of navigation stacks, tabs and modal presentation. Controllers write their calls to one
 * log owned by the fixture; a test makes a transition, takes the log and compares it. The
 * will-calls come inside the call that starts a transition, the did-calls of an animated one only
 * when its time has passed, so tests advance the clock between the two. `show` has to come first
 * where only later calls matter, because it clears the log.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Writes each life-cycle call as "<name>.<call>".
class RecordingController : public UIViewController {
public:
    // The title is set from `name_`, since the parameter has already been moved from. The log is
    // held by reference and has to outlive the controller.
    RecordingController(std::string name, Log& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
    void viewDidUnload() override { log_.push_back(name_ + ".didUnload"); }

private:
    std::string name_;
    Log& log_;
};

// Declares the log before the window, so that it is destroyed after it: controllers held by the
// window can still write while the window goes. The destructor body runs before any member is
// destroyed, which lets open transitions finish first.
class UIViewControllerTest : public test::ScreenTest {
protected:
    // Transitions still under way end while the log they write to exists.
    ~UIViewControllerTest() override { finishTransitions(); }

    std::shared_ptr<RecordingController> make(const std::string& name) {
        return std::make_shared<RecordingController>(name, log);
    }
    // Shows `root` in a key window and forgets the calls that made it appear.
    void show(const std::shared_ptr<UIViewController>& root) {
        // The root is set before the window is made visible, so its first appearance happens as
        // the window comes up.
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Runs what is still waiting on the loop, so that late did-calls are cleared too and don't
        // turn up in the first comparison.
        loop().runPending();
        log.clear();
    }
    // Lets a transition end: the animated ones take their duration.
    void finishTransitions() {
        // A push takes 350 ms, so one second covers it with room to spare; the run after it picks
        // up anything put off to a later turn.
        advance(1s);
        loop().runPending();
    }
    // Empties the log as it returns it, so each comparison sees only the calls made since the one
    // before.
    Log take() { return std::exchange(log, {}); }

    Log log;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(UIViewControllerTest, NavigationCallsAppearanceInThePhonesOrder) {
    const auto a = make("A");
    const auto navigation = std::make_shared<UINavigationController>(a);
    show(navigation);
    const auto b = make("B");
    const auto c = make("C");

    ASSERT_TRUE(navigation->pushViewController(b, true));
    // The new view is loaded first, then the leaving controller is told before the arriving one.
    // All of this happens inside the push.
    EXPECT_EQ(take(), (Log{"B.didLoad", "A.willDisappear", "B.willAppear"}));
    advance(349ms);
    EXPECT_TRUE(log.empty()) << "the did-calls wait for the animation";
    // Completes 349 + 1 = 350 ms, the length of the transition.
    advance(1ms);
    EXPECT_EQ(take(), (Log{"A.didDisappear", "B.didAppear"}));

    // Without animation no time has to pass: one run of the loop completes all five calls.
    navigation->pushViewController(c, false);
    loop().runPending();
    EXPECT_EQ(take(), (Log{"C.didLoad", "B.willDisappear", "C.willAppear", "B.didDisappear", "C.didAppear"}));

    EXPECT_EQ(navigation->popViewControllerAnimated(true), c);
    finishTransitions();
    // B isn't loaded again: its view was kept while C covered it.
    EXPECT_EQ(take(), (Log{"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));

    navigation->pushViewController(c, false);
    finishTransitions();
    // Discards the calls of the push, which were compared above already.
    take();
    // Only the controllers leaving and reaching the top hear of a pop to the root.
    EXPECT_EQ(navigation->popToRootViewControllerAnimated(true), (std::vector<std::shared_ptr<UIViewController>>{b, c}));
    finishTransitions();
    EXPECT_EQ(take(), (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    // A popped controller loses its link to the stack, while the root keeps it.
    EXPECT_EQ(b->navigationController(), nullptr);
    EXPECT_EQ(a->navigationController(), navigation);
}

TEST_F(UIViewControllerTest, TabSwitchAndModalPresentationCallAppearanceInOrder) {
    const auto first = make("First");
    const auto second = make("Second");
    const auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({first, second});
    show(tabs);

    tabs->setSelectedIndex(1);
    // A tab switch isn't animated: all five calls are made before the setter returns, and the
    // second tab's view is loaded only now.
    EXPECT_EQ(take(), (Log{"Second.didLoad", "First.willDisappear", "Second.willAppear", "First.didDisappear",
                           "Second.didAppear"}));

    const auto modal = make("Modal");
    bool presented = false;
    // The request goes up to the tab bar controller, but the appearance calls reach the selected
    // tab, as it is what the modal view covers.
    ASSERT_TRUE(second->presentViewController(modal, true, [&] { presented = true; }));
    EXPECT_EQ(modal->presentingViewController(), tabs) << "the outermost container presents";
    EXPECT_EQ(take(), (Log{"Modal.didLoad", "Second.willDisappear", "Modal.willAppear"}));
    finishTransitions();
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"Second.didDisappear", "Modal.didAppear"}));
    // The modal view hangs directly in the window, beside the container's view and not inside it.
    EXPECT_EQ(modal->view()->superview(), window);

    bool dismissed = false;
    // The modal controller is asked to dismiss itself, and the request finds its way to the one
    // that presents it.
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_EQ(take(), (Log{"Modal.willDisappear", "Second.willAppear"}));
    finishTransitions();
    EXPECT_TRUE(dismissed);
    // Second appears without a new load; its view stayed loaded under the modal one.
    EXPECT_EQ(take(), (Log{"Modal.didDisappear", "Second.didAppear"}));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

TEST_F(UIViewControllerTest, PushedControllersThatAskHideTheTabBarUntilPoppedPast) {
    const auto root = make("Root");
    const auto navigation = std::make_shared<UINavigationController>(root);
    const auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    // 460 points below the status bar: 411 above the tab bar, 367 of them below the navigation bar.
    EXPECT_EQ(navigation->view()->frame(), makeRect(0, 0, 320, 411));
    // 480 − 20 = 460 for the container, less 49 for the tab bar gives 411, less 44 for the
    // navigation bar gives 367.
    EXPECT_EQ(root->view()->frame(), makeRect(0, 44, 320, 367));

    const auto card = make("Card");
    // Set before the push, which is when the tab bar is hidden.
    card->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(card, true);
    // Pushed while the card's animated transition is still under way, so the layout has to come
    // out right for overlapping pushes too.
    navigation->pushViewController(make("Detail"), false);
    finishTransitions();
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    // With the tab bar gone its 49 points go to the content: 367 + 49 = 416.
    EXPECT_EQ(navigation->topViewController()->view()->frame(), makeRect(0, 44, 320, 416));

    navigation->popViewControllerAnimated(false);
    EXPECT_TRUE(tabs->tabBar()->isHidden()) << "still above the controller that asked";
    navigation->popViewControllerAnimated(true);
    // Read before the pop's animation has ended: the bar is back as soon as no controller left in
    // the stack asks to hide it.
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    EXPECT_EQ(root->view()->frame(), makeRect(0, 44, 320, 367));
}

TEST_F(UIViewControllerTest, RefusesWhatWouldBreakTheStackOrThePresentation) {
    const auto root = make("Root");
    const auto navigation = std::make_shared<UINavigationController>(root);
    show(navigation);
    const auto pushed = make("Pushed");

    // Refusals are told by the return value alone: false for a push or a presentation, null for a
    // single pop, an empty list for a pop to a controller.
    EXPECT_FALSE(navigation->pushViewController(nullptr, false));
    EXPECT_FALSE(navigation->pushViewController(root, false)) << "already in the stack";
    // A stack holding itself would be its own parent.
    EXPECT_FALSE(navigation->pushViewController(navigation, false));
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_TRUE(navigation->popToViewController(*pushed, false).empty()) << "not in the stack";
    EXPECT_TRUE(navigation->pushViewController(pushed, false));
    EXPECT_FALSE(navigation->pushViewController(pushed, false)) << "pushed twice";
    const auto other = std::make_shared<UINavigationController>(make("Other"));
    // A controller has one parent at a time; it must leave the first stack before another can take
    // it.
    EXPECT_FALSE(other->pushViewController(pushed, false)) << "shown elsewhere";
    // Only the root and the one accepted push are left; none of the refused calls changed the
    // stack.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    const auto modal = make("Modal");
    EXPECT_FALSE(root->presentViewController(nullptr, false));
    EXPECT_FALSE(navigation->presentViewController(navigation, false));
    EXPECT_FALSE(root->presentViewController(pushed, false)) << "in a stack";
    // The root isn't on top at this point, yet it may ask, because the navigation controller
    // presents on its behalf. That is also why the next request is refused.
    EXPECT_TRUE(root->presentViewController(modal, false));
    EXPECT_FALSE(root->presentViewController(make("Second"), false)) << "one at a time";
    loop().runPending();
    // Dismissing from the presenting side works as well; nothing is left for the second call.
    navigation->dismissViewControllerAnimated(false);
    navigation->dismissViewControllerAnimated(false);  // the second is a no-op
    loop().runPending();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    make("Alone")->dismissViewControllerAnimated(false);  // presents nothing, presented by nobody
}

TEST_F(UIViewControllerTest, DelegatesChooseTabsAndHearTheNavigation) {
    const auto tabs = std::make_shared<UITabBarController>();
    const auto navigation = std::make_shared<UINavigationController>(make("Root"));
    const auto locked = make("Locked");
    tabs->setViewControllers({navigation, locked, make("Open")});
    show(tabs);
    auto tabDelegate = std::make_shared<UITabBarControllerDelegate>();
    Log heard;
    // Asked only for taps on the bar. It compares addresses, so just this one controller is
    // locked.
    tabDelegate->shouldSelectViewController = [&](UITabBarController&, UIViewController& chosen) {
        return &chosen != locked.get();
    };
    tabDelegate->didSelectViewController = [&](UITabBarController&, UIViewController& chosen) {
        heard.push_back("selected " + chosen.title());
    };
    tabs->setDelegate(tabDelegate);

    tabs->tabBar()->tapItem(1);
    // The refused tap leaves the selection alone, and `didSelectViewController` isn't called.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    tabs->tabBar()->tapItem(2);
    EXPECT_EQ(tabs->selectedIndex(), 2u);
    tabs->tabBar()->tapItem(7);  // no such tab
    // Selecting in code passes by both callbacks: the locked tab opens, and `heard` gains no
    // entry. The bar's selected item follows all the same.
    tabs->setSelectedIndex(1);   // in code: not asked
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), locked->tabBarItem());
    EXPECT_EQ(heard, Log{"selected Open"});

    auto navigationDelegate = std::make_shared<UINavigationControllerDelegate>();
    navigationDelegate->willShowViewController = [&](UINavigationController&, UIViewController& shown, bool) {
        heard.push_back("will show " + shown.title());
    };
    navigationDelegate->didShowViewController = [&](UINavigationController&, UIViewController& shown, bool) {
        heard.push_back("did show " + shown.title());
    };
    // The locked tab is selected now, so this navigation controller is off the screen; its
    // delegate hears of pushes and pops nevertheless.
    navigation->setDelegate(navigationDelegate);
    const auto pushed = make("Pushed");
    pushed->navigationItem().setTitle("Pushed");
    navigation->pushViewController(pushed, true);
    // The back button names the controller below the top one, not the one on show.
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), "Root");
    // Tapped before the push has finished, so both will-calls come ahead of both did-calls, and
    // each did-call keeps its turn.
    navigation->navigationBar()->tapBackButton();
    finishTransitions();
    EXPECT_EQ(heard, (Log{"selected Open", "will show Pushed", "will show Root", "did show Pushed", "did show Root"}));
    EXPECT_EQ(navigation->topViewController()->title(), "Root");

    // Below a screen whose bar shows no title, the back button still says where it leads.
    navigation->pushViewController(make(""), false);
    navigation->pushViewController(make("Third"), false);
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), UINavigationBar::kGenericBackTitle);
}

TEST_F(UIViewControllerTest, ControllersOffTheScreenHearNothingAndUnloadOnAMemoryWarning) {
    const auto root = make("Root");
    const auto navigation = std::make_shared<UINavigationController>(root);
    // Root is covered before the window exists, so its view isn't needed even when the stack is
    // shown; its load comes only with the pop below.
    navigation->pushViewController(make("Hidden"), false);
    loop().runPending();
    EXPECT_TRUE(log.empty()) << "no window, no view: nothing is loaded or told";

    show(navigation);
    navigation->popViewControllerAnimated(false);
    loop().runPending();
    EXPECT_EQ(take(), (Log{"Root.didLoad", "Hidden.willDisappear", "Root.willAppear", "Hidden.didDisappear",
                           "Root.didAppear"}));

    const auto offscreen = make("Offscreen");
    // Asking for the view is what loads it, even with no window to show it.
    offscreen->view();
    // The view is loaded but in no window, so the warning drops it and `viewDidUnload` follows.
    // The root gets the same warning and writes nothing, because its view is on the screen.
    offscreen->didReceiveMemoryWarning();
    root->didReceiveMemoryWarning();
    EXPECT_EQ(take(), (Log{"Offscreen.didLoad", "Offscreen.didUnload"}));
    EXPECT_FALSE(offscreen->isViewLoaded());
    EXPECT_TRUE(root->isViewLoaded()) << "a shown view stays";
}

}  // namespace
}  // namespace quenta
