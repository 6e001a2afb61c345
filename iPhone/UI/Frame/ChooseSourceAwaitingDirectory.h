#pragma once

#include <memory>

#include "iPhone/UI/Shared/ChooseContacterView.h"

namespace quenta {

class UIViewController;

// The chooser's organisation source made while the directory's store is still opening: a view of
// the source's frame with the loading strip, which the organisation tree takes the place of (in
// the chooser's view, at its frame, shown or hidden as it was) once the store is open. Until then
// nothing is chosen in it. Main thread only.
class ChooseSourceAwaitingDirectory final : public ChooseContacterView,
                                            public std::enable_shared_from_this<ChooseSourceAwaitingDirectory> {
public:
    static std::shared_ptr<ChooseSourceAwaitingDirectory> create(Rect frame, const std::shared_ptr<UIViewController>& owner);
    ~ChooseSourceAwaitingDirectory() override;

    std::shared_ptr<UIView> contacterView() override;
    std::optional<std::string> nameOfSelectContacterView() const override;
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() override;
    int32_t getSelectContacterCount() const override;
    void releaseSearchController() override;

    // The organisation tree in the placeholder's place (the store is open).
    void storeOpened();

private:
    explicit ChooseSourceAwaitingDirectory(Rect frame, const std::shared_ptr<UIViewController>& owner);

    std::shared_ptr<UIView> placeholder_;
    std::weak_ptr<UIViewController> owner_;
    std::shared_ptr<ChooseContacterView> tree_;  // none until the store is open
};

}  // namespace quenta
