#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIViewController.h"
#include "Core/Model/HVModelContact.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {

// "选择联系人": where every flow picks people. Its sources (by default the organisation tree in
// select mode, then the user's groups) sit behind a segmented control; the done button carries the
// number chosen and hands the chosen people to the delegate, which decides what to push or pop.
// Cancel pops and hands nothing. Selections live in the sources; opening the chooser clears the
// organisation selection an earlier chooser left.
//
// Counting: the sources' cheap counts are summed; below kUnionThreshold the chosen records are
// gathered (so repeats within one source count once), from there on the sum is shown as it is.
// A choice holds at most HVOrganizationSelection::kMaxSelectMembers organisation members: more is
// refused with a message instead of being cut short. Main thread only.
class HVUIContacterChooseViewController : public UIViewController, public ChooseViewController {
public:
    // Source kinds of defaultViewWithType.
    enum SourceKind { kPersonalSource = 1, kOrganizationSource = 3, kGroupSource = 2 };
    static constexpr const char* kTitle = "选择联系人";
    static constexpr const char* kCountFormat = "（已选%d人）";
    static constexpr int32_t kUnionThreshold = 1000;
    static constexpr const char* kTooManyFormat = "企业通讯录一次最多可选%u人，现已选%u人，请减少后再试。";

    HVUIContacterChooseViewController();
    ~HVUIContacterChooseViewController() override;

    // Pushes a chooser for the delegate, the tab bar hidden, onto `navigation`.
    static void pushFor(UINavigationController& navigation, std::weak_ptr<ContacterChooseDelegate> delegate,
                        ContacterChooseDelegate::RequestType requestType = ContacterChooseDelegate::plainChoice);

    ContacterChooseDelegate::RequestType requestType() const { return requestType_; }
    void setRequestType(ContacterChooseDelegate::RequestType type) { requestType_ = type; }
    std::shared_ptr<ContacterChooseDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ContacterChooseDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;

    // Recounts and redraws the count; the sources call it after every change of their selection.
    void updateSelectedCount() override;
    // The chosen records of every source, in no defined order.
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getAllSelectedContacters();
    // Done: hands the chosen records to the delegate.
    void selectContactAction();
    // Shows the source of the selected segment only.
    void segmentedChange();
    // Cancel.
    void popBack();
    // Pops the screen on top of `navigation`, and the chooser below it too when the screen was opened
    // from one.
    static void popPastChooser(UINavigationController& navigation);
    // The source of a kind; none for a kind without one.
    std::shared_ptr<ChooseContacterView> defaultViewWithType(int kind);
    // Appends the sources of the kinds, in order (before the view loads: instead of the default ones).
    void addViewsWithDefaultType(const std::vector<int>& kinds);
    // Hands a new contact to the first personal-contacts source, which shows it chosen.
    void addDefaultContacter(const std::shared_ptr<HVModelContact>& contact);
    // Takes a contact addDefaultContacter handed in away again (the store refused it).
    void removeDefaultContacter(const std::shared_ptr<HVModelContact>& contact);
    // Opens the new member form over the chooser and shows the personal-contacts source.
    void createNewMember();

    const std::vector<std::shared_ptr<ChooseContacterView>>& viewArray() const { return viewArray_; }
    const std::shared_ptr<UISegmentedControl>& contactSegment() const { return contactSegment_; }
    const std::shared_ptr<UIButton>& doneBtn() const { return doneBtn_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UIView>& toolbar() const { return toolbar_; }

private:
    std::vector<std::shared_ptr<HVModelUniversalContacter>> unionOfSources();
    void clearchildViews();

    ContacterChooseDelegate::RequestType requestType_ = ContacterChooseDelegate::plainChoice;
    std::weak_ptr<ContacterChooseDelegate> delegate_;
    std::vector<std::shared_ptr<ChooseContacterView>> viewArray_;
    std::vector<int> pendingKinds_;
    // The union built by the last count below the threshold; none when the count did not build it.
    std::optional<std::vector<std::shared_ptr<HVModelUniversalContacter>>> selectedContacterSet_;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<UIView> bottomBar_;
    std::shared_ptr<UISegmentedControl> contactSegment_;
    std::shared_ptr<UIButton> doneBtn_;
    std::shared_ptr<UILabel> countLabel_;
};

}  // namespace quenta
