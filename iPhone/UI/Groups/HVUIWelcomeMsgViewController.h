#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVUIWelcomeMessageTableView;

// "欢迎消息": the welcome messages of one group, loaded once when the screen opens.
class HVUIWelcomeMsgViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "欢迎消息";

    int64_t qunId() const { return qunId_; }
    void setQunId(int64_t id) { qunId_ = id; }

    void viewDidLoad() override;
    const std::shared_ptr<HVUIWelcomeMessageTableView>& listView() const { return listView_; }

private:
    int64_t qunId_ = 0;
    std::shared_ptr<HVUIWelcomeMessageTableView> listView_;
};

}  // namespace quenta
