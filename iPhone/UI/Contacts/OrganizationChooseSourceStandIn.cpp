/*
 * Answers the chooser through the static calls of HVOrganizationSelection and keeps no selection
 * of its own, so the people and their count come from there at the moment of asking.
 */
#include "iPhone/UI/Contacts/OrganizationChooseSourceStandIn.h"

#include "iPhone/UI/Contacts/HVOrganizationSelection.h"

namespace quenta {

OrganizationChooseSourceStandIn::OrganizationChooseSourceStandIn(Rect frame) : UIView(frame) {
    auto label = std::make_shared<UILabel>(Rect{0, 0, frame.size.width, 44});
    // The same constant that nameOfSelectContacterView returns, so the text shown and the
    // segment's name stay alike.
    label->setText(HVOrganizationSelection::kSegmentTitle);
    label->setAutoresizingMask(UIView::flexibleWidth);
    addSubview(label);
}

std::optional<std::string> OrganizationChooseSourceStandIn::nameOfSelectContacterView() const {
    return HVOrganizationSelection::kSegmentTitle;
}

std::vector<std::shared_ptr<HVModelUniversalContacter>> OrganizationChooseSourceStandIn::getSelectContacters() {
    return HVOrganizationSelection::selectContacters();
}

int32_t OrganizationChooseSourceStandIn::getSelectContacterCount() const {
    return HVOrganizationSelection::selectContacterCount();
}

}  // namespace quenta
