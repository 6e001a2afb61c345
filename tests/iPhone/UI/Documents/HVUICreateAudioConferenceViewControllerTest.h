#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"
#include "tests/iPhone/UI/Documents/ConferenceScreenFixture.h"
#include "tests/support/ChosenContacters.h"

// The fixture of the HVUICreateAudioConferenceViewController cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Documents that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Screen = HVUICreateAudioConferenceViewController;

class ConferenceCreationTest : public test::ConferenceScreenFixture {
protected:
    std::shared_ptr<Screen> open(std::vector<std::shared_ptr<HVModelUniversalContacter>> members,
                                 std::optional<int64_t> qunId = std::nullopt) {
        auto screen = std::make_shared<Screen>();
        screen->setArrDefault(std::move(members));
        screen->setQunId(qunId);
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    // Taps "开始" and runs until an alert or another screen shows.
    void start(Screen& screen) {
        screen.doneBtn()->tap();
        const auto before = topController();
        waitFor([&] { return driver().currentAlert() || topController() != before; }, "the outcome");
        advance(1s);
    }
};

}  // namespace quenta::test
