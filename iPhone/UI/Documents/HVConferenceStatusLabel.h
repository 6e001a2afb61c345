#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

class HVModelAudioConference;

// The status line above the members of a conference: not started, running for so many minutes
// with so many members on line, ended or paused. While the conference runs a 1-second timer feeds
// it; the minutes are the stored running time plus the seconds counted since the timer was last
// changed, so each fresh answer of the service restarts the count.
class HVConferenceStatusLabel : public UILabel {
public:
    // What the label shows: the conference and the number of its members on line.
    struct Source {
        std::function<std::shared_ptr<HVModelAudioConference>()> conference;
        std::function<int()> onlineMemberCount;
    };

    explicit HVConferenceStatusLabel(Rect frame);

    void setDelegate(Source source) { delegate_ = std::move(source); }
    void updateLabel();
    // The timer's action: one more second.
    void timeCount();
    // A timer other than the current one restarts the count from 0.
    void setTimer(TimerId timer);
    TimerId timer() const { return timer_; }
    double timePassed() const { return timePassed_; }

private:
    Source delegate_;
    TimerId timer_ = 0;
    double timePassed_ = 0;
};

}  // namespace quenta
