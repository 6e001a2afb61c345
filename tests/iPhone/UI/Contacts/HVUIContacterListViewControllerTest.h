#pragma once

#include <chrono>
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/HVUIContacterListViewController.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Protocol/ProtocolQueryOrgModifiedStatus.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "iPhone/UI/Contacts/ContactListRows.h"
#include "iPhone/UI/Contacts/ContacterUpdateViewController.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tests/iPhone/UI/Contacts/PersonalContactsFixture.h"

// The fixture of the HVUIContacterListViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Contacts that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

class HVUIContacterListViewControllerTest : public test::PersonalContactsFixture {
protected:
    std::shared_ptr<HVUIContacterListViewController> open() {
        auto screen = std::make_shared<HVUIContacterListViewController>();
        push(screen);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    void showPersonal(HVUIContacterListViewController& screen) {
        screen.contactSegment()->setSelectedSegmentIndex(1);
        screen.segmentedChange();
    }
};

}  // namespace quenta::test
