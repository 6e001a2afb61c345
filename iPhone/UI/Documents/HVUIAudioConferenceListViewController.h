#pragma once

#include <memory>

#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVUIAudioConferenceListTableView;

// "电话会议": a list of telephone conferences of the type set (see HVUIAudioConferenceListTableView),
// with the group for the group lists. Set both before the view loads.
class HVUIAudioConferenceListViewController : public UIViewController {
public:
    HVUIAudioConferenceListViewController();

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const Number& qunId() const { return qunId_; }
    void setQunId(Number qunId) { qunId_ = qunId; }

    void viewDidLoad() override;

    const std::shared_ptr<HVUIAudioConferenceListTableView>& tableView() const { return tableView_; }

private:
    int type_ = 0;
    Number qunId_;
    std::shared_ptr<HVUIAudioConferenceListTableView> tableView_;
};

}  // namespace quenta
