#include "iPhone/UI/Contacts/ContactEditing.h"

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

namespace {
class ContacterUpdateStandIn : public StandInViewController {
public:
    ContacterUpdateStandIn(std::shared_ptr<HVModelContact> contact, const char* title)
        : StandInViewController(title), contact_(std::move(contact)) {
        record("class", "ContacterUpdateViewController");
        record("canEditContact", "NO");
    }
    std::shared_ptr<HVModelContact> contact_;
};
}  // namespace

std::shared_ptr<UIViewController> ContactEditing::makeEditor(std::shared_ptr<HVModelContact> contact) {
    const bool existing = contact && contact->contactID();
    return std::make_shared<ContacterUpdateStandIn>(std::move(contact), existing ? kEditTitle : kNewTitle);
}

std::shared_ptr<HVModelContact> ContactEditing::contactOf(const UIViewController& editor) {
    const auto* standIn = dynamic_cast<const ContacterUpdateStandIn*>(&editor);
    return standIn ? standIn->contact_ : nullptr;
}

}  // namespace quenta
