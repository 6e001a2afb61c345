#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ChosenPeople.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {

// A screen that creates something with people chosen (a group, a conference): the first people
// come from its opener, more from the contact chooser it pushes, and "取消" leaves past the chooser
// it was opened from. Main thread only.
class ChosenPeopleCreation : public UIViewController, public ContacterChooseDelegate {
public:
    using Contact = std::shared_ptr<HVModelUniversalContacter>;

    // Set before the screen is shown; the first people are read once, when the view loads.
    const std::vector<Contact>& arrDefault() const { return arrDefault_; }
    void setArrDefault(std::vector<Contact> contacts) { arrDefault_ = std::move(contacts); }
    const std::vector<Contact>& membersMuArray() const { return members_.people(); }

    // Adds one person unless their number is listed already or they have none.
    void addRecipient(const Contact& contact) { members_.add(contact); }
    // The add-people row: the contact chooser, answering this screen.
    void chooseContacterWay();
    // The chooser's answer: the people are added, the list shown again and the chooser closed.
    void contacterSelectDone(const std::vector<Contact>& contacts, UIViewController& chooser, RequestType request) override;
    void popBack();

protected:
    // Shows the chosen people again.
    virtual void refreshData() = 0;

    std::vector<Contact> arrDefault_;
    ChosenPeople members_;
};

}  // namespace quenta
