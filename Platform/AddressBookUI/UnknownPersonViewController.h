#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/AddressBook/AddressBookPerson.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The phone book's screen for a person who is not in it: shows the name and the values, and, when
// adding is allowed, a button that writes the person into the phone book file as a new card. The
// delegate hears the person once added (none when the user leaves without adding).
class UnknownPersonViewController : public UIViewController {
public:
    static constexpr const char* kCreateTitle = "新建联系人";
    static constexpr const char* kSaveFailed = "无法保存到手机通讯录";
    using Delegate = std::function<void(UnknownPersonViewController&, const std::optional<AddressBookPerson>& person)>;

    const AddressBookPerson& displayedPerson() const { return person_; }
    void setDisplayedPerson(AddressBookPerson person) { person_ = std::move(person); }
    const std::string& alternateName() const { return alternateName_; }
    void setAlternateName(std::string name) { alternateName_ = std::move(name); }
    bool allowsAddingToAddressBook() const { return allowsAdding_; }
    void setAllowsAddingToAddressBook(bool allows) { allowsAdding_ = allows; }
    bool allowsActions() const { return allowsActions_; }
    void setAllowsActions(bool allows) { allowsActions_ = allows; }
    void setUnknownPersonViewDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;

    // The button that adds the person; null when adding is not allowed or before the view loads.
    const std::shared_ptr<UIButton>& createButton() const { return createButton_; }
    // Writes the person into the phone book and tells the delegate; an alert when it cannot.
    void addToAddressBook();

private:
    AddressBookPerson person_;
    std::string alternateName_;
    bool allowsAdding_ = false;
    bool allowsActions_ = true;
    Delegate delegate_;
    std::shared_ptr<UIButton> createButton_;
};

}  // namespace quenta
