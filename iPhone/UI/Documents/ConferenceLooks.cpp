/*
 * Holds the helpers the conference screens share: recognising the user's own member, formatting
 * wire times and opening the control panel.
 */
#include "iPhone/UI/Documents/ConferenceLooks.h"

#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"

namespace quenta::ConferenceLooks {

bool isOwn(const HVModelAudioConferenceMember& member) {
    const std::string mobile = HVSettings::getInstance()->loginMobileNumber();
    // A member without a number compares as an empty string, so without the first test it would
    // pass for the user whenever the login number is empty too.
    return !mobile.empty() && member.phoneNumber().value_or("") == mobile;
}

std::string monthDay(int64_t millis) { return CoreUtils::getMonthDayStringWithDateEx(dateFromMillis(millis)); }

std::string time(int64_t millis) { return CoreUtils::getTimeStringWithDate(dateFromMillis(millis)); }

void pushControlPanel(UINavigationController& navigation, const std::shared_ptr<HVModelAudioConference>& conference,
                      bool animated) {
    auto panel = std::make_shared<HVUIAudioConferenceControlViewController>();
    // The conference and the bottom-bar flag are set before the push, since UIKit reads the flag
    // when the controller is pushed.
    panel->setConference(conference);
    panel->setHidesBottomBarWhenPushed(true);
    navigation.pushViewController(panel, animated);
}

}  // namespace quenta::ConferenceLooks
