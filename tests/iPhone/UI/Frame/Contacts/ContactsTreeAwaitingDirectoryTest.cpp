/*
 * Checks that the contacts tree can be built while another writer holds its store's file. The
 * fixture downloads a directory, then resets and reinstalls the manager, and logs the moment the
 * store opens. The test takes the file, makes and shows the tree in one run-loop event, finds only
 * the loading strip, lets the file go and waits for the table. The order of the logged events
 * shows that the main loop was not held up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Frame/FrameOrganizationSources.h"
#include "tests/Core/Business/OrganisationFixture.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

// A signed-in user with a downloaded directory, in a new program on the same data: nothing has
// opened the directory's store yet.
class ContactsTreeAwaitingDirectoryTest : public OrganisationFixture {
protected:
    // The directory is downloaded through the first manager, which is then reset along with the
    // cache, so the tree cannot draw on rows left in memory. The observer comes last: an opening
    // during sign-in or download is not logged, only one that happens afterwards.
    ContactsTreeAwaitingDirectoryTest() {
        directory.generate(kMobile, "Tester", {1, 20, 100, 3});
        signIn();
        download();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        HVOrganizaionManager::reset();
        HVOrganizationBuzManager::resetCache();
        HVOrganizaionManager::install();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { log("the store opened"); }, HVOrganizaionManager::kOpened);
    }
    // The observer's callback captures this and writes to log, so it must be gone before the
    // members are destroyed.
    ~ContactsTreeAwaitingDirectoryTest() override {
        HVNotificationCenter::removeObserver(this);
        window->setRootViewController(nullptr);
    }

    // The current database path is dereferenced without a check, so this may be called only once
    // there is one, as after signIn() in the constructor.
    static std::shared_ptr<HVDatabaseQueue> directoryFile() {
        return HVDatabaseQueue::databaseQueueWithPath(std::filesystem::path(*HVSettings::getInstance()->getCurrDBPath()) /
                                                      HVOrganizaionManager::kFileName);
    }

    ScreenState screen;
    EventLog log;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    // Must stay above navigation: members are initialised in the order of declaration, and
    // navigation takes owner as its root.
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(owner);
};

// The contacts tab's tree, made and shown as the tab loads and appears (main-loop work) while
// another writer holds the directory's file, shows the loading strip, then the organisations.
TEST_F(ContactsTreeAwaitingDirectoryTest, MadeWhileAnotherWriterHoldsTheFileItLoadsThenShowsTheTree) {
    // Declared outside the block because the tree is still needed after the writer's scope has
    // ended.
    HVOrganizationSources::TreeView tree;
    {
        OtherStoreWriter writer(log.recorder(), directoryFile());
        RunLoopWork::runAsEvent([&] {
            tree = FrameOrganizationSources().makeContactsTree(owner->view()->bounds(), 0, owner);
            owner->view()->addSubview(tree.view);
            tree.showCurrent();
        });
        // Reached while the file is still held, so neither making nor showing the tree has waited
        // for the store.
        log("the tree shown");
        EXPECT_TRUE(findViews<UITableView>(tree.view).empty());
        EXPECT_EQ(labelTexts(tree.view), std::vector<std::string>{"数据加载中..."});
        writer.letGo();
    }
    waitFor([&] { return !findViews<UITableView>(tree.view).empty(); }, "the organisation tree");

    // The whole list is compared, so an opening before the writer let go would fail here, and so
    // would a second one.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"the tree shown", "the other writer let go", "the store opened"}));
    const auto table = findViews<UITableView>(tree.view).front();
    table->layoutIfNeeded();
    EXPECT_GT(table->numberOfRowsInSection(0), 0) << "the user's organisation";
    const auto labels = labelTexts(tree.view);
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "数据加载中..."), labels.end()) << "the strip gave way";
}

}  // namespace
}  // namespace quenta::test
