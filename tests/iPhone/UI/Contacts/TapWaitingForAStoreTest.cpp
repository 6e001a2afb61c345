// A test's taps are the main loop's work, as a person's are: a tap that waits for a store's write
// queue stops the test program, so no screen road the tests walk can wait on the main thread.
#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/UIKit/UIButton.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using TapWaitingForAStoreTest = test::ContactsScreenFixture;

TEST_F(TapWaitingForAStoreTest, ATapThatWaitsForTheStoreAbortsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto button = std::make_shared<UIButton>(Rect{20, 100, 100, 44});
    button->addTarget(
        button.get(),
        [](UIControl&) {
            HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase(
                [](SQLiteDatabase& db) { db.executeUpdate("CREATE TABLE IF NOT EXISTS tapped(x)"); });
        },
        UIControl::touchUpInside);
    root->view()->addSubview(button);
    EXPECT_DEATH(driver().tap(*button), "the main thread waits for the write queue of");
}

// The message store opens off the main thread only: a tap that asks for it before it is open would
// open it, or wait for an opening under way.
TEST_F(TapWaitingForAStoreTest, ATapThatAsksForTheMessageStoreBeforeItIsOpenAbortsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HVDatabaseManager::resetInstance();
    auto button = std::make_shared<UIButton>(Rect{20, 100, 100, 44});
    button->addTarget(button.get(), [](UIControl&) { HVDatabaseManager::getInstance(); }, UIControl::touchUpInside);
    root->view()->addSubview(button);
    EXPECT_DEATH(driver().tap(*button), "the write queue of Halvo18.db \\(its opening\\)");
}

}  // namespace
}  // namespace quenta
