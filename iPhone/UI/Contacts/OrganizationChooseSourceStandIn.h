#pragma once

#include <memory>

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"
#include "iPhone/UI/Contacts/ChooseContacterView.h"

namespace quenta {

// Stand-in until the organisation tree is built: the chooser's organisation source, showing no
// tree but answering from the directory store's selection marks as the tree does.
class OrganizationChooseSourceStandIn : public UIView, public ChooseContacterView {
public:
    explicit OrganizationChooseSourceStandIn(Rect frame);

    std::shared_ptr<UIView> contacterView() override { return shared_from_this(); }
    std::optional<std::string> nameOfSelectContacterView() const override;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() override;
    int32_t getSelectContacterCount() const override;
};

}  // namespace quenta
