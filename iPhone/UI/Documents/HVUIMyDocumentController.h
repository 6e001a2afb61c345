#pragma once

#include <deque>
#include <memory>

#include "iPhone/UI/Documents/DocumentListController.h"

namespace quenta {

class HVUINoDataTipView;

// "文档": the documents the user keeps on the service, newest first. A tap opens one in the viewer;
// a swipe deletes one at once, and a deletion the service refuses brings the row back with the
// reason in a toast. The placeholder picture shows after an answer that leaves the list empty.
class HVUIMyDocumentController : public DocumentListController {
public:
    HVUIMyDocumentController();
    ~HVUIMyDocumentController() override;

    const std::shared_ptr<HVUINoDataTipView>& tipView() const { return tipView_; }

    void viewDidLoad() override;

protected:
    std::shared_ptr<UITableViewCell> cellFor(const HVModelDocument& document, NSIndexPath path) override;
    void didSelect(NSIndexPath path) override;
    void pagesChanged() override;

private:
    struct PendingDeletion {
        size_t index;
        HVModelDocument document;
    };
    void deleteRow(NSIndexPath path);
    void deletionAnswered(bool succeeded, const std::string& text);

    std::shared_ptr<HVUINoDataTipView> tipView_;
    // Deletions sent and not answered yet, oldest first (the service answers them in order).
    std::deque<PendingDeletion> pendingDeletions_;
};

}  // namespace quenta
