#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/StateBarModelDelegate.h"

namespace quenta {

// A 320 × 37 strip with a message (by default "您当前处于离线状态") and a close button that asks the
// delegate to close it. Starts hidden.
class UIStateBarView : public UIView {
public:
    static std::shared_ptr<UIStateBarView> create(std::weak_ptr<StateBarModelDelegate> delegate, const std::string& msg = {});
    explicit UIStateBarView(std::weak_ptr<StateBarModelDelegate> delegate);

    void closeButtonPressed();

    const std::shared_ptr<UIImageView>& myImageView() const { return myImageView_; }
    const std::shared_ptr<UILabel>& onlineMsg() const { return onlineMsg_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

private:
    std::weak_ptr<StateBarModelDelegate> m_delegate_;
    std::shared_ptr<UIImageView> myImageView_;
    std::shared_ptr<UILabel> onlineMsg_;
    std::shared_ptr<UIButton> closeButton_;
};

}  // namespace quenta
