#pragma once

#include <memory>

#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelAudioConference;
class UILabel;

// One conference of a list: its title ("无主题" without one) and a line saying when it starts,
// runs or ran.
class HVUIAudioConferenceListTableViewCell : public UITableViewCell {
public:
    explicit HVUIAudioConferenceListTableViewCell(const std::string& reuseIdentifier);

    const std::shared_ptr<HVModelAudioConference>& conference() const { return conference_; }
    void setConference(std::shared_ptr<HVModelAudioConference> conference);
    void refreshCell();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<HVModelAudioConference> conference_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
};

}  // namespace quenta
