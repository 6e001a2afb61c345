/*
 * Opens the group creation screen, starts the creation and reads back what the service was sent. A
 * case normally calls open(), then start(), then compares alertMessage(), the top screen or
 * createBodies(). The helpers keep no state of their own: they work on the navigation, driver and
 * service that the base fixture provides.
 */
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <utility>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Shared/ChosenPersonCell.h"
#include "tests/support/ChosenContacters.h"
#include "tests/support/SignedInScreenFixture.h"

// The fixture of the GroupCreation cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Groups that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using CreationScreen = HVUICreateConversationGroupViewController;

// Keeps each group it is handed in order, a null one too, so a case must check the pointer before
// reading it.
class RecordingCreateDelegate : public ConversationGroupCreateDelegate {
public:
    void onConversationGroupCreateFinish(const std::shared_ptr<HVModelMessageGroup>& group) override {
        groups.push_back(group);
    }
    std::vector<std::shared_ptr<HVModelMessageGroup>> groups;
};

class GroupCreationTest : public SignedInScreenFixture {
protected:
    // Members and mode are set before the push, so they are in place when the screen is shown.
    // Without a mode argument the screen gets onlineOnly, never an unset mode.
    std::shared_ptr<CreationScreen> open(std::vector<std::shared_ptr<HVModelUniversalContacter>> members,
                                         GroupMode mode = GroupMode::onlineOnly) {
        auto screen = std::make_shared<CreationScreen>();
        screen->setArrDefault(std::move(members));
        screen->setGroupMode(mode);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    std::vector<nlohmann::json> createBodies() const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            // Heartbeats are ruled out before the command is looked at; the bodies keep the order
            // of the received frames.
            if (!frame.heartBeat && frame.packet.command == 9101) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }
    static std::vector<std::string> loginNames(const nlohmann::json& body) {
        std::vector<std::string> names;
        // The body must hold "qunMembers", as a const json cannot add a missing key. A member
        // without a login name gives an empty string, so positions still match.
        for (const auto& member : body["qunMembers"]) names.push_back(member.value("loginName", ""));
        return names;
    }
    // Taps "开始" and runs until the outcome shows: an alert, another screen on top, or `also`.
    void start(CreationScreen& screen, const std::function<bool()>& also = [] { return false; }) {
        screen.doneItem()->tap();
        const auto before = topController();
        // An alert already on screen would satisfy this at once, so earlier ones must be dismissed
        // before start() is called.
        waitFor([&] { return driver().currentAlert() || topController() != before || also(); }, "the outcome");
        advance(1s);
    }
    // Taps the add-members row and answers the chooser it opens.
    void addThroughChooser(CreationScreen& screen, const std::vector<std::shared_ptr<HVModelUniversalContacter>>& chosen);
    std::string alertMessage() {
        const auto alert = driver().currentAlert();
        // The placeholder makes a missing alert fail a text comparison readably instead of
        // dereferencing null.
        return alert ? alert->message() : "<no alert>";
    }
    static std::vector<std::shared_ptr<HVModelUniversalContacter>> people(int count) {
        std::vector<std::shared_ptr<HVModelUniversalContacter>> many;
        // The literal is too large for 32 bits and so has a 64-bit type, which keeps the sum from
        // overflowing. people(2) gives 员工0 with 13600000000 and 员工1 with 13600000001, so no two
        // share a number.
        for (int i = 0; i < count; ++i) many.push_back(contact("员工" + std::to_string(i), std::to_string(13600000000 + i)));
        return many;
    }
};

}  // namespace quenta::test
