#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HTTPGetRequest;
class MKPointAnnotation;
class UITableView;
struct CachedURLResponse;
struct UITableViewDataSource;
struct UITableViewDelegate;

// The places of a search, name and vicinity per row, with the following pages loaded one after
// the other as soon as the list is shown. A pick goes to the delegate: a composing screen takes the
// place's location token, the map screen moves to the place; then the stack returns to the
// delegate. Without a delegate a pick opens the public web map of the place.
class PointOfInterestDetailViewController : public UIViewController {
public:
    static constexpr double kRowHeight = 62;

    // delegate: the screen that takes a pick (it is not kept), or null.
    static std::shared_ptr<PointOfInterestDetailViewController> initWithDelegate(
        const std::shared_ptr<UIViewController>& delegate, std::vector<std::shared_ptr<MKPointAnnotation>> poi,
        std::optional<std::string> nextPageToken);

    PointOfInterestDetailViewController() = default;
    ~PointOfInterestDetailViewController() override;

    std::shared_ptr<UIViewController> delegate() const { return delegate_.lock(); }
    const std::vector<std::shared_ptr<MKPointAnnotation>>& poiList() const { return poiList_; }
    const std::optional<std::string>& nextPageToken() const { return nextPageToken_; }
    const std::shared_ptr<HTTPGetRequest>& nearByReq() const { return nearByReq_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void pick(size_t row);

private:
    void requestNextPage();
    void pageAnswered(const CachedURLResponse& response);

    bool hasDelegate_ = false;
    std::weak_ptr<UIViewController> delegate_;
    std::vector<std::shared_ptr<MKPointAnnotation>> poiList_;
    std::optional<std::string> nextPageToken_;
    std::shared_ptr<HTTPGetRequest> nearByReq_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
};

}  // namespace quenta
