/*
 * Checks that view calls made off the main thread abort and name the call, and that the same calls
 * pass on it. Both tests run one shared table, so a call added there is checked both ways.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class MainThreadCheckTest : public test::ScreenTest {
public:
    // Public because the closures in the table are not members of the fixture.
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(makeRect(0, 0, 320, 440));
    std::shared_ptr<UIView> child = std::make_shared<UIView>(makeRect(0, 0, 10, 10));
};

struct Call {
    std::string name;
    std::function<void(MainThreadCheckTest&)> run;
};

// The name is what the abort message must hold, not always the method called: layoutIfNeeded is
// reported as UIView::layoutSubviews.
const std::vector<Call> kCalls = {
    {"UIView::addSubview", [](MainThreadCheckTest& t) { t.window->addSubview(t.child); }},
    {"UIView::setNeedsDisplay", [](MainThreadCheckTest& t) { t.window->setNeedsDisplay(); }},
    {"UITableView::reloadData", [](MainThreadCheckTest& t) { t.table->reloadData(); }},
    {"UIView::layoutSubviews", [](MainThreadCheckTest& t) { t.window->layoutIfNeeded(); }},
};

TEST_F(MainThreadCheckTest, ViewTreeCallsOffTheMainThreadAbortNamingTheCall) {
#ifndef QUENTA_MAIN_THREAD_CHECKS
    GTEST_SKIP() << "built without QUENTA_MAIN_THREAD_CHECKS";
#endif
    // This style runs the test afresh in a new process, since forking is risky once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& call : kCalls) {
        // Only the child process dies, so the loop goes on to the next call.
        EXPECT_DEATH(std::thread([&] { call.run(*this); }).join(), call.name + " called off the main thread")
            << call.name;
    }
}

TEST_F(MainThreadCheckTest, TheSameCallsPassOnTheMainThread) {
    window->makeKeyAndVisible();
    window->addSubview(table);
    for (const auto& call : kCalls) call.run(*this);
    EXPECT_EQ(child->superview(), window);
}

}  // namespace
}  // namespace quenta
