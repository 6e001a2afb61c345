// A screen's load, appearance and layout are the main loop's work wherever they start, a test's
// own body among them: a screen that waits for a store's write queue as it is shown or leaves stops
// the test program, so no screen a test shows can wait on the main thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/UIKit/UIView.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

void writeToTheStore() {
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase(
        [](SQLiteDatabase& db) { db.executeUpdate("CREATE TABLE IF NOT EXISTS shown(x)"); });
}

// The step of a screen's life that writes to the store.
enum class Step { load, willAppear, didAppear, layout, willDisappear, didDisappear };

class WritingView final : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override { writeToTheStore(); }
};

class WritingScreen final : public UIViewController {
public:
    explicit WritingScreen(Step step) : step_(step) {}

    void loadView() override {
        if (step_ == Step::layout) setView(std::make_shared<WritingView>(Rect{0, 0, 320, 480}));
        else UIViewController::loadView();
    }
    void viewDidLoad() override { writeAt(Step::load); }
    void viewWillAppear(bool) override { writeAt(Step::willAppear); }
    void viewDidAppear(bool) override { writeAt(Step::didAppear); }
    void viewWillDisappear(bool) override { writeAt(Step::willDisappear); }
    void viewDidDisappear(bool) override { writeAt(Step::didDisappear); }

private:
    void writeAt(Step step) const {
        if (step == step_) writeToTheStore();
    }
    Step step_;
};

class ScreenLoadWaitingForAStoreTest : public test::ContactsScreenFixture, public testing::WithParamInterface<Step> {};

TEST_P(ScreenLoadWaitingForAStoreTest, AScreenThatWaitsForTheStoreAsItIsShownOrLeavesAbortsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Step step = GetParam();
    auto screen = std::make_shared<WritingScreen>(step);
    // Shown by the key window and closed with it, every step in the test's body.
    const std::function<void()> walk = [&] {
        window->setRootViewController(screen);
        screen->view()->layoutIfNeeded();
        window->close();
    };
    EXPECT_DEATH(walk(), "the main thread waits for the write queue of");
}

std::string stepName(const testing::TestParamInfo<Step>& info) {
    static const char* const kNames[] = {"Load", "WillAppear", "DidAppear", "Layout", "WillDisappear", "DidDisappear"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ScreenLoadWaitingForAStoreTest,
                         testing::Values(Step::load, Step::willAppear, Step::didAppear, Step::layout,
                                         Step::willDisappear, Step::didDisappear),
                         stepName);

}  // namespace
}  // namespace quenta
