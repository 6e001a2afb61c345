#pragma once

#include <memory>
#include <optional>

#include "Core/Model/HVModelMySelfCard.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

class HVQueryUpdateInfoRequest;
struct HVQueryUpdateInfoDelegate;
class HVWaitingView;
class Notification;

// The fourth tab, "更多": the user's own card (whose head image can be replaced from here), the
// rows of the alert settings, password change, feedback, version check, guide, about and help, and
// the sign-out button. It keeps no data of its own: the card comes from the own-card data manager,
// the session state and the update information from the settings store. Main thread only.
class HVMoreControllerV2 : public HVImagePickerController {
public:
    // Row IDs.
    enum RowID {
        kRowSelfCard = 0,
        kRowMessageSettings = 6,
        kRowChangePassword = 7,
        kRowFeedback = 10,
        kRowVersion = 11,
        kRowHelp = 12,
        kRowAbout = 13,
        kRowGuide = 14,
        kRowLogin = 15,
    };
    static constexpr int kSignOutSheetTag = 101;
    static constexpr Duration kUploadTimeout = std::chrono::seconds(60);
    static constexpr const char* kHelpPath = "/mobileclient/static/getFile.do?name=iphoneHelp";

    HVMoreControllerV2();
    ~HVMoreControllerV2() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Sends the new head image, waiting for the upload (at most a minute) with the run loop turning.
    void updateImage(const std::optional<Bytes>& data) override;
    void imageClick();
    void showMyCard();

    void switchAccount();
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;
    // The tap on the sign-out row outside its button: sign in, or disconnect when signed in.
    void loginButtonPressed();

    void onQueryUpdateInfoResponse(const std::string& text);
    void onQueryUpdateInfoError(const std::string& text);

    const std::shared_ptr<UITableView>& moreTableView() const { return moreTableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<UIButton>& loginButton() const { return loginButton_; }
    const HVMoreSections& tableData() const { return tableData_; }
    // The index path of the row with the ID; none when no row has it.
    std::optional<NSIndexPath> indexPathOfRow(int rowID) const;

private:
    void observeNotifications();
    void refreshSelfCard();
    void refreshSelfCardHeader(const Notification& notification);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);
    void push(std::shared_ptr<UIViewController> controller);
    void checkVersion();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    std::shared_ptr<UITableViewCell> selfCardCell();
    std::shared_ptr<UITableViewCell> loginCell(const HVMoreRow& row);
    std::shared_ptr<UIView> sectionHeader(int section);
    std::shared_ptr<UIView> sectionFooter(int section);
    double sectionFooterHeight(int section) const;

    std::shared_ptr<UITableView> moreTableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UIButton> loginButton_;
    std::shared_ptr<HVQueryUpdateInfoRequest> updateInfoRequest_;
    std::shared_ptr<HVQueryUpdateInfoDelegate> updateInfoDelegate_;
    std::shared_ptr<HVModelMySelfCard> contactCard_;
    HVMoreSections tableData_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
};

}  // namespace quenta
