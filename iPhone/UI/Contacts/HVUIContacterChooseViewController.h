#pragma once

#include <memory>

#include "iPhone/UI/Contacts/ContacterChooseDelegate.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the contact chooser, which hands the chosen contacts to its
// delegate. Records "requestType".
class HVUIContacterChooseViewController : public StandInViewController {
public:
    // What the choice is for.
    enum RequestType { createGroup = 4, massSend = 6, audioConference = 7 };

    HVUIContacterChooseViewController();

    int requestType() const { return requestType_; }
    void setRequestType(int type);
    std::shared_ptr<ContacterChooseDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ContacterChooseDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    int requestType_ = 0;
    std::weak_ptr<ContacterChooseDelegate> delegate_;
};

}  // namespace quenta
