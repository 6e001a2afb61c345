#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIColor.h"

namespace quenta {

class HVModelAudioConference;
class HVModelAudioConferenceMember;
class UINavigationController;

// What the conference screens share: the states of a conference and of its members, the user's own
// member, the marks' orange and the way a conference screen is opened.
namespace ConferenceLooks {

// Conference status.
constexpr int64_t kNotStarted = 0;
constexpr int64_t kRunning = 1;
constexpr int64_t kEnded = 2;
constexpr int64_t kPaused = 3;
// Member status.
constexpr int64_t kOffline = 1;
constexpr int64_t kBeingCalled = 2;
constexpr int64_t kInConference = 3;
constexpr int64_t kCallFailed = 4;
constexpr int64_t kHangingUp = 5;

constexpr double kMinuteTimerSeconds = 1.0;
constexpr UIColor kOrange{237 / 255.0, 144 / 255.0, 12 / 255.0, 1};

// The member is the signed-in user: its number is the login mobile number.
bool isOwn(const HVModelAudioConferenceMember& member);
// "MM月dd日" (with the year in front in another year) of a wire time.
std::string monthDay(int64_t millis);
// "HH:mm" of a wire time.
std::string time(int64_t millis);

// Pushes the control panel of the conference with the bottom bar hidden.
void pushControlPanel(UINavigationController& navigation, const std::shared_ptr<HVModelAudioConference>& conference,
                      bool animated = true);

}  // namespace ConferenceLooks

}  // namespace quenta
