#pragma once

#include <memory>
#include <optional>

#include "Platform/UIKit/NSIndexPath.h"
#include "iPhone/UI/CustomUIkit/HVUIDocumentSelectDelegete.h"
#include "iPhone/UI/Documents/DocumentListController.h"

namespace quenta {

// "选择文档": the user's documents to choose one from. A tap marks the row (one at most);
// "确定" hands the marked document to the delegate, when there is one of each, and closes the
// screen; "   取消" closes it without a choice. Rows cannot be deleted here.
class HVUIDocumentSelectController : public DocumentListController {
public:
    HVUIDocumentSelectController();

    std::shared_ptr<HVUIDocumentSelectDelegete> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIDocumentSelectDelegete> delegate) { delegate_ = std::move(delegate); }
    const std::optional<NSIndexPath>& lastIndexPath() const { return lastIndexPath_; }

    void viewDidLoad() override;
    // "确定".
    void selectDoc();

protected:
    std::shared_ptr<UITableViewCell> cellFor(const HVModelDocument& document, NSIndexPath path) override;
    void didSelect(NSIndexPath path) override;

private:
    std::weak_ptr<HVUIDocumentSelectDelegete> delegate_;
    std::optional<NSIndexPath> lastIndexPath_;
};

}  // namespace quenta
