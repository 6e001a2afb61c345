#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Model/HVModelAdInfo.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVQueryAdInfosRequest;
struct HVQueryAdInfosDelegate;

// The third tab, "个人中心": the service's advertisements (kept in the local store and refreshed
// from the service; each opens its web page), then the frequent contacts, the user's documents,
// the archived messages and, when the function is on, the user's telephone conferences.
class HVUISystemMessage : public UIViewController {
public:
    // Section identifiers, in the order they may be shown.
    enum SectionID {
        kSectionAds = 0,
        kSectionDocuments = 1,
        kSectionFavorites = 3,
        kSectionConferences = 4,
        kSectionFrequent = 5
    };
    static constexpr double kRowHeight = 68;
    static constexpr const char* kAdPath = "/b/requestAd";

    HVUISystemMessage();
    ~HVUISystemMessage() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The new advertisements, from any thread: shown on the main thread, the caller waiting.
    void onQueryAdInfosResponse(const std::vector<std::shared_ptr<HVModelAdInfo>>& ads);
    void refreshTableview(const std::vector<std::shared_ptr<HVModelAdInfo>>& ads);

    // The page of an advertisement, with the signed-in user's identity in its query.
    static std::string adPageURL(const HVModelAdInfo& ad);

    const std::shared_ptr<UITableView>& sysMessageTableView() const { return sysMessageTableView_; }
    const std::vector<int>& tableData() const { return tableData_; }

private:
    int rowsInSection(int section) const;
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    std::shared_ptr<UITableViewCell> adCell(const HVModelAdInfo& ad);
    static std::shared_ptr<UITableViewCell> fixedCell(const char* icon, const char* text);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);

    std::shared_ptr<UITableView> sysMessageTableView_;
    std::vector<std::shared_ptr<HVModelAdInfo>> adInfoList_;
    std::shared_ptr<HVQueryAdInfosRequest> adInfoReq_;
    std::shared_ptr<HVQueryAdInfosDelegate> adInfoDelegate_;
    std::vector<int> tableData_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
