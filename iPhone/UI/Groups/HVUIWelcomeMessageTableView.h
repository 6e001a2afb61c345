#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Platform/UIKit/UITableView.h"

namespace quenta {

class HVModelMessage;
class HVQueryWelcomeMessageListRequest;
class HVRequest;
class HVRemoveWelcomeMessageRequest;
class HVWaitingView;
class UIViewController;
struct HVRequestDelegate;
struct HVUIMessageViewDelegate;

// The welcome messages of a group drawn as a member's messages are (picture, voice or file, links,
// category icon; a tap on a picture or head opens the viewer), and the service work behind it:
// the list (9115) is loaded once; a message is withdrawn (9114) from its entry's menu and leaves
// the list when the service agrees. Loading and withdrawing each have a request of their own, so
// a withdrawal while the list still loads loses neither answer. A failure shows its text and keeps
// the list. Main thread only.
class HVUIWelcomeMessageTableView : public UITableView {
public:
    using Message = std::shared_ptr<HVModelMessage>;

    HVUIWelcomeMessageTableView(Rect frame, int64_t qunId);
    ~HVUIWelcomeMessageTableView() override;

    void setOwnerController(std::weak_ptr<UIViewController> owner) { ownerController_ = std::move(owner); }
    const std::vector<Message>& qunMessageArray() const { return qunMessageArray_; }
    void setQunMessageArray(std::vector<Message> messages) {
        qunMessageArray_ = std::move(messages);
        refreshMessage();
    }

    void getMessage();
    // Withdraws the message with this server id.
    void removeWelcomeMsg(int64_t serverId);
    void refreshMessage() { reloadData(); }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

    // Never lower than the list itself, so an empty list still shows white.
    void setContentSize(Size size) override;

private:
    void loaded();
    void removed();
    void failed(HVRequest& request);
    // Stops the spinner once neither request runs, and redraws.
    void settle();

    int64_t qunId_;
    std::weak_ptr<UIViewController> ownerController_;
    std::vector<Message> qunMessageArray_;
    std::shared_ptr<HVQueryWelcomeMessageListRequest> listRequest_;
    std::shared_ptr<HVRemoveWelcomeMessageRequest> removeRequest_;
    int64_t removingId_ = 0;
    std::set<int64_t> withdrawn_;
    bool loading_ = false;
    bool removing_ = false;
    std::shared_ptr<HVRequestDelegate> listListener_;
    std::shared_ptr<HVRequestDelegate> removeListener_;
    std::shared_ptr<HVUIMessageViewDelegate> entryDelegate_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
