#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/Utils/Date.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "iPhone/UI/Chat/HVMessageListAdapter.h"

namespace quenta {

// A row of the conversation list: head picture with the unread badge, name, time, last message,
// and the SMS and muted marks of groups. It reads its adapter once, when given one; each step of
// that reading is a virtual member, so a subclass can change one (the name and head picture).
class UITableCellContactWayListItem : public UITableViewCell {
public:
    static constexpr double kHeight = 62;
    static constexpr double kEditingContentX = 35;

    UITableCellContactWayListItem(Style style, std::string reuseIdentifier);

    const std::shared_ptr<HVMessageListAdapter>& adapter() const { return adapter_; }
    // Reads the adapter, also the one it shows: the time it shows depends on the day.
    void setAdapter(std::shared_ptr<HVMessageListAdapter> adapter);
    std::shared_ptr<UIViewController> viewCtrl() const { return viewCtrl_.lock(); }
    void setViewCtrl(const std::shared_ptr<UIViewController>& controller) { viewCtrl_ = controller; }

    const std::shared_ptr<HVUIImageControl>& headerImage() const { return headerImage_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& typeImg() const { return typeImg_; }
    const std::shared_ptr<UIImageView>& noRecvLabel() const { return noRecvLabel_; }
    const std::shared_ptr<UILabel>& sendDateString() const { return sendDateString_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<UIBadgeView>& newMsgBadge() const { return newMsgBadge_; }

    // The text a message shows as the entry's last one: its text trimmed (the record keeps its
    // own), else the kind of its attachment, else nothing.
    static std::string lastMessageText(const HVModelMessage* message);
    // "HH:mm" for today, else "昨天" or "MM月dd日"; no time reads as 1 January 1970.
    static std::string timeText(const Number& millis);
    // The badge text of an unread count: none below 1, "..." above 99.
    static std::string badgeText(int64_t unread);

    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

protected:
    virtual void setParameterContacterName() {}
    virtual void imageClick(HVUIImageControl& /*control*/) {}

private:
    void setParameter();
    void setParameterLastMeaasge();
    void setParameterDatetime();
    void setParamGroupMode();
    void setParameterUnreadCount();
    void applyRestingColours();

    // What the shown time text was made of: the same time reads the same on the same day in the
    // same zone, so a reload does not format it again.
    struct ShownTime {
        Number millis;
        Date today;
        std::string zone;
        bool operator==(const ShownTime&) const = default;
    };

    std::shared_ptr<HVMessageListAdapter> adapter_;
    std::optional<ShownTime> shownTime_;
    std::weak_ptr<UIViewController> viewCtrl_;
    std::shared_ptr<HVUIImageControlDelegate> headerDelegate_ = std::make_shared<HVUIImageControlDelegate>();
    std::shared_ptr<HVUIImageControl> headerImage_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> typeImg_;
    std::shared_ptr<UIImageView> noRecvLabel_;
    std::shared_ptr<UILabel> sendDateString_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UIBadgeView> newMsgBadge_;
};

}  // namespace quenta
