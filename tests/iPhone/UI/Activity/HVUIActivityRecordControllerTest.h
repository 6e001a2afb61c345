/*
 * Builds the member list screen from plain values, so that a case needs neither a stored activity
 * nor a query to show one. The helpers turn names into records, push the configured screen and
 * give access to the stored group, whose flags a case sets before opening.
 */
#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelActivityRecord.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Activity/HVUIActivityRecordController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"
#include "tests/support/DrawnCorners.h"

// The fixture of the HVUIActivityRecordController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Activity that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Records = HVUIActivityRecordController::Records;

class HVUIActivityRecordControllerTest : public test::ActivityScreenFixture {
protected:
    // Records are keyed by login name, so a repeated name gives one entry, and no names give an
    // empty map. Only the name is filled in.
    static Records answered(const std::vector<std::string>& members) {
        Records records;
        for (const auto& member : members) {
            auto record = std::make_shared<HVModelActivityRecord>();
            record->loginName = member;
            records[member] = record;
        }
        return records;
    }
    // All values are set before the push, so they are in place when the view loads. The default
    // category 3 is a vote.
    std::shared_ptr<HVUIActivityRecordController> open(int type, const std::vector<std::string>& members,
                                                       std::optional<int64_t> activity, int64_t category = 3) {
        auto screen = std::make_shared<HVUIActivityRecordController>();
        screen->setType(type);
        screen->setDictRecord(answered(members));
        screen->setGroupID(group);
        screen->setActivityID(activity);
        screen->setCategory(category);
        push(screen);
        return screen;
    }
    static std::string titleOf(const std::shared_ptr<UIButton>& button) {
        return button ? button->currentTitle().value_or("") : "<none>";
    }
    // Cases change the group through this pointer and expect screens opened later to see it, so
    // the manager must hand out its own object and not a copy.
    std::shared_ptr<HVModelMessageGroup> storedGroup() const {
        return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group);
    }
};

}  // namespace quenta::test
