#pragma once

#include <memory>
#include <optional>

#include "Core/Model/HVModelMySelfCard.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Contacts/OwnHeadImageChange.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"

namespace quenta {

class HVUIImageControl;
struct HVUIImageControlDelegate;
class HVWaitingView;
class Notification;

// What the two screens of the user's own business card ("Quenta名片") share: a grouped card table
// under a header with the head picture, the name and the signature; the change of the head
// picture in place (refused offline, waited for without holding the main loop); the signature
// editor opened from the header; and the redraw when the own-card synchronisation announces a
// new card or a new head picture. The subclass gives the rows. Main thread only.
class OwnCardScreen : public HVImagePickerController {
public:
    static constexpr const char* kTitle = "Quenta名片";
    static constexpr const char* kNoSignText = "请编辑个性签名";
    static constexpr const char* kOfflineText = "您已离线，请登录后操作";
    static constexpr const char* kUploadFailedText = "修改头像失败";
    static constexpr const char* kNoAnswerText = "网络异常，请稍后再试！";
    static constexpr double kHeaderHeight = 100;

    OwnCardScreen();
    ~OwnCardScreen() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void updateImage(const std::optional<Bytes>& data) override;
    // Pushes the signature editor.
    void updateSign();
    void backViewController();

    const std::shared_ptr<HVModelMySelfCard>& contactCard() const { return contactCard_; }
    const std::shared_ptr<UITableView>& detailTableView() const { return detailTableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }

protected:
    // The head picture was tapped.
    virtual void imageClick(HVUIImageControl& control) = 0;
    // The card was read again; `rowsChanged` when its rows are to be built anew.
    virtual void cardRead(bool rowsChanged) = 0;
    // Whether the header's name and signature open the signature editor; whether the head picture
    // carries the caption "修改头像".
    virtual bool headerOpensSignEditor() const { return true; }
    virtual bool headCarriesCaption() const { return false; }

    // Reads the stored own card; a missing one keeps the card shown.
    bool readCard();
    std::shared_ptr<UIView> cardHeader();

    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();

private:
    void refreshSelfCard();
    void refreshSelfCardHeader(const Notification& notification);
    void stopWaiting();

    std::shared_ptr<HVModelMySelfCard> contactCard_;
    std::shared_ptr<UITableView> detailTableView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
    OwnHeadImageChange headChange_;
};

}  // namespace quenta
