#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITextFieldDelegate.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UIActivityIndicatorView;
class UIBarButtonItem;
class UITextField;

// "编辑文档名称": names a document and has the service make it of the ticked favorites. The name
// holds at most 24 UTF-16 units as typed and at most 24 display units (a Chinese character counts
// 2) when sent. "确定" waits for its answer before it can export again; a refusal shows "导出失败"
// and keeps the name, success "导出成功", after which the stack goes back to its root and the
// user's documents open. Main thread only; observes its answer from its view's building to its end.
class HVUIExportFavController : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
public:
    static constexpr int64_t kMaxNameLength = 24;

    HVUIExportFavController();
    ~HVUIExportFavController() override;

    const std::vector<int64_t>& arrID() const { return arrID_; }
    void setArrID(std::vector<int64_t> ids) { arrID_ = std::move(ids); }
    const std::shared_ptr<UITextField>& nameField() const { return nameField_; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingActivity() const { return loadingActivity_; }
    bool exporting() const { return exporting_; }

    void viewDidLoad() override;
    void exportFav();
    void exportFavResp(const Notification& notification);

    bool shouldChangeCharactersInRange(UITextField& field, TextRange range, std::string_view replacement) override;
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

private:
    std::vector<int64_t> arrID_;
    std::shared_ptr<UITextField> nameField_;
    std::shared_ptr<UIActivityIndicatorView> loadingActivity_;
    std::shared_ptr<UIBarButtonItem> confirmButton_;
    bool exporting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
