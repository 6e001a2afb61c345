#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/HVUIContactListViewController.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "iPhone/UI/Contacts/ContactBookImport.h"
#include "iPhone/UI/Contacts/ContacterDetailViewController.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "iPhone/UI/Contacts/HVUIContactListWrapView.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
class HVUIOrganizationContacterNewTableView;
}  // namespace quenta

// The fixture of the HVUIContactListViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Contacts that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

// A hosted view that records what the tab root tells it.
class RecordingContacterView : public UIView, public ContacterView {
public:
    explicit RecordingContacterView(std::string name) : name(std::move(name)) {}
    std::string nameOfContacterView() const override { return name; }
    void onViewWillAppear() override { calls.push_back("appear"); }
    void onControllerShow(bool show) override { calls.push_back(show ? "show" : "hide"); }
    std::string name;
    std::vector<std::string> calls;
};

class HVUIContactListViewControllerTest : public test::ContactsScreenFixture {
protected:
    // Pushed over the fixture's root, so that it loads and appears.
    void open() { push(tabRoot); }
    std::shared_ptr<RecordingContacterView> host(const std::string& name) {
        auto view = std::make_shared<RecordingContacterView>(name);
        tabRoot->addContacterView({view, view, {}, {}});
        return view;
    }
    ~HVUIContactListViewControllerTest() override {
        RunLoop::main().runUntil([] { return !ContactBookImport::isRunning(); });
        settleBackgroundWork();
        HVServiceSyncManager::resetInstance();
    }
    // The organisation's browser, the first hosted view (defined with the cases that reach it).
    std::shared_ptr<HVUIOrganizationContacterNewTableView> browser() const;
    std::shared_ptr<HVUIContactListWrapView> personal() const {
        return std::dynamic_pointer_cast<HVUIContactListWrapView>(tabRoot->viewArray().at(1).view);
    }
    // The browser's title: its segment's, as the personal contacts share the bar.
    std::string browserTitle() const { return tabRoot->contactSegment()->titleForSegmentAtIndex(0); }
    void selectSegment(int index) {
        tabRoot->contactSegment()->setSelectedSegmentIndex(index);
        tabRoot->contactSegment()->sendActionsForControlEvents(UIControl::valueChanged);
    }
    // The user's own entry in a branch: that branch becomes the home branch.
    void placeUserIn(int64_t branch) {
        addBranch(branch, 0, "总部");
        addDirectoryMembers(900, 1, kMobile);
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
            db.executeUpdate("update organizationTree set parent_id = ? where member_id = 900", branch);
        });
        HVOrganizationBuzManager::resetCache();
    }

    std::shared_ptr<HVUIContactListViewController> tabRoot = std::make_shared<HVUIContactListViewController>();
};

}  // namespace quenta::test
