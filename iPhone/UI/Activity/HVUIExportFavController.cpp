/*
 * Takes a document's name and sends it with the chosen favorite ids as one export request, then
 * handles the answer. The name is checked on each edit for its UTF-16 length and again on
 * confirming, for emptiness and display length. exporting_ joins the two halves: raised before the
 * request and lowered by the answer, it blocks a second request and drops answers that come when
 * none is awaited. The ids have to be set before the user confirms.
 */
#include "iPhone/UI/Activity/HVUIExportFavController.h"

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ToastPresenter.h"
#include "Core/Utils/UnicodeText.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

HVUIExportFavController::HVUIExportFavController() = default;

HVUIExportFavController::~HVUIExportFavController() { HVNotificationCenter::removeObserver(this); }

void HVUIExportFavController::viewDidLoad() {
    navigationItem().setTitle("编辑文档名称");
    // The controller holds the button, so a strong capture in the button's action would form a
    // cycle and keep both alive.
    std::weak_ptr<HVUIExportFavController> weakSelf = std::static_pointer_cast<HVUIExportFavController>(shared_from_this());
    confirmButton_ = std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [weakSelf] {
        if (auto self = weakSelf.lock()) self->exportFav();
    });
    navigationItem().setRightBarButtonItem(confirmButton_);
    view()->setBackgroundColor(UIColor::white(1));

    auto frame = std::make_shared<UIImageView>(UIImage::imageNamed("input_bg")->stretchableImageWithLeftCapWidth(20, 10));
    frame->setFrame({10, 10, 300, 44});
    view()->addSubview(frame);
    nameField_ = std::make_shared<UITextField>(Rect{15, 20, 290, 40});
    nameField_->setBackgroundColor(UIColor::white(0, 0));
    nameField_->placeholder = "请输入名称";
    // The field reaches below its box: its line keeps to the top, in the middle of the box.
    nameField_->contentVerticalAlignment = UITextField::VerticalAlignment::top;
    nameField_->setDelegate(weakSelf);
    view()->addSubview(nameField_);
    auto hint = ActivityViews::label({10, 60, 300, 15}, "(12个汉字或24个字符)", UIFont::systemFontOfSize(12), UIColor::white(1.0 / 3));
    hint->setTextAlignment(UITextAlignment::right);
    view()->addSubview(hint);
    loadingActivity_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    loadingActivity_->setFrame({view()->bounds().size.width / 2 - 25, 100, 50, 50});
    view()->addSubview(loadingActivity_);

    // The handler uses a bare this, so it must not run once the controller is gone; the destructor
    // removes the observer.
    observeOnMain(this, HVFavoriteRequest::kExport, alive_,
                  [this](const Notification& notification) { exportFavResp(notification); });
}

// Works out the length the text would have after the edit. The removed part is cut to what the
// text really holds, which keeps the unsigned subtraction from wrapping: with 20 units and a range
// of 5 at 18, only 2 are removed, so a replacement of 6 gives 24 and passes, while 7 is refused.
bool HVUIExportFavController::shouldChangeCharactersInRange(UITextField& field, TextRange range,
                                                            std::string_view replacement) {
    const size_t length = UnicodeText::utf16Length(field.text());
    const size_t removed = std::min(range.length, length - std::min(range.location, length));
    return length - removed + UnicodeText::utf16Length(replacement) <= static_cast<size_t>(kMaxNameLength);
}

void HVUIExportFavController::exportFav() {
    if (exporting_) return;
    const std::string name = nameField_->text();
    if (name.empty()) {
        ModalAlert::say("请输入文档名称！");
        return;
    }
    // The typing limit alone is not enough: 13 Chinese characters are 13 UTF-16 units but 26
    // display units.
    if (FilterUtils::overInputLength(name, kMaxNameLength)) {
        ModalAlert::say("文档名称太长！");
        return;
    }
    // Raised before the request goes out, so that its answer finds the flag set however soon it
    // comes.
    exporting_ = true;
    confirmButton_->setEnabled(false);
    loadingActivity_->startAnimating();
    HVFavoriteRequest::getInstance().exportFavorite(arrID_, name);
}

void HVUIExportFavController::exportFavResp(const Notification& notification) {
    if (!exporting_) return;
    exporting_ = false;
    confirmButton_->setEnabled(true);
    loadingActivity_->stopAnimating();
    const auto outcome = Outcome::from(notification);
    // A notification without a readable outcome counts as a failure.
    if (!outcome || !outcome->succeeded()) {
        ToastPresenter::show("导出失败", ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
        return;
    }
    std::make_shared<UIAlertView>("提示", "导出成功", std::static_pointer_cast<HVUIExportFavController>(shared_from_this()),
                                  "知道了", std::vector<std::string>{})
        ->show();
}

// Leaves for the documents only once the success alert is answered, whichever button was clicked.
// If there is no documents screen, the user stays at the root.
void HVUIExportFavController::alertView(UIAlertView&, int32_t) {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty()) return;
    const auto root = navigation->viewControllers().front();
    // The pop drops the stack's hold on this controller; keep holds it until the method returns.
    const auto keep = shared_from_this();
    navigation->popToRootViewControllerAnimated(false);
    auto documents = ScreenNavigation::current().myDocuments();
    if (!documents) return;
    // Has to be set before the push, which is when the bar's hiding is decided.
    documents->setHidesBottomBarWhenPushed(true);
    if (auto rootNavigation = root->navigationController()) rootNavigation->pushViewController(documents, true);
}

}  // namespace quenta
