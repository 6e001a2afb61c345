#pragma once

#include <memory>

#include "iPhone/UI/CustomUIkit/HVUIDocumentSelectDelegete.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the single-choice list of the user's stored documents: keeps the delegate that
// hears the choice (not kept alive).
class HVUIDocumentSelectController : public StandInViewController {
public:
    HVUIDocumentSelectController();

    std::shared_ptr<HVUIDocumentSelectDelegete> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIDocumentSelectDelegete> delegate) { delegate_ = std::move(delegate); }

private:
    std::weak_ptr<HVUIDocumentSelectDelegete> delegate_;
};

}  // namespace quenta
