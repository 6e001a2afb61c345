/*
 * Writes a conference's state as one line of text, pulling conference and head count through the
 * callbacks at each update. Ticks add to a local count of seconds, which a change of timer clears.
 */
#include "iPhone/UI/Documents/HVConferenceStatusLabel.h"

#include <cstdio>

#include "Core/Model/HVModelAudioConference.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"

namespace quenta {

HVConferenceStatusLabel::HVConferenceStatusLabel(Rect frame) : UILabel(frame) {}

void HVConferenceStatusLabel::updateLabel() {
    const auto conference = delegate_.conference ? delegate_.conference() : nullptr;
    // Without a conference the old text stays, as it does for an unknown status.
    if (!conference) return;
    switch (conference->status.value_or(-1)) {
    case ConferenceLooks::kNotStarted:
        setText("会议未开始");
        break;
    case ConferenceLooks::kRunning: {
        // The format rounds to the nearest minute: 80 stored seconds plus 15 counted make 95 / 60
        // = 1.58, shown as 2.
        const double minutes = (static_cast<double>(conference->elapse.value_or(0)) + timePassed_) / 60.0;
        char text[96];
        std::snprintf(text, sizeof text, "会议已进行%.0f分钟, %d人在线", minutes,
                      delegate_.onlineMemberCount ? delegate_.onlineMemberCount() : 0);
        setText(text);
        break;
    }
    case ConferenceLooks::kEnded:
        setText("会议已结束");
        break;
    case ConferenceLooks::kPaused:
        setText("会议暂停");
        break;
    default:
        break;
    }
}

void HVConferenceStatusLabel::timeCount() {
    timePassed_ += ConferenceLooks::kMinuteTimerSeconds;
    updateLabel();
}

void HVConferenceStatusLabel::setTimer(TimerId timer) {
    // Setting the same timer again keeps the seconds already counted.
    if (timer != timer_) timePassed_ = 0;
    timer_ = timer;
}

}  // namespace quenta
