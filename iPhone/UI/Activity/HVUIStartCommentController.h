#pragma once

#include <cstdint>
#include <memory>

#include "iPhone/UI/Activity/RichTextComposer.h"

namespace quenta {

class UIBarButtonItem;

// Writes one comment on a source item (its id and category): a text with faces and places, sent
// with "发送". A blank text is refused; a refusal shows the service's text and keeps the text; a
// created comment closes the screen. Observes its answer for its whole life.
class HVUIStartCommentController : public RichTextComposer {
public:
    static constexpr int32_t kMaxLength = 2000;

    static std::shared_ptr<HVUIStartCommentController> initWithId(int64_t sourceId, int64_t category);
    HVUIStartCommentController(int64_t sourceId, int64_t category);
    ~HVUIStartCommentController() override;

    int64_t sourcesId() const { return sourcesId_; }
    int64_t sourcesCategory() const { return sourcesCategory_; }
    const std::shared_ptr<UIBarButtonItem>& sendButton() const { return sendButton_; }

    void viewDidLoad() override;
    void submitComment();
    void createCommentResponds(const Notification& notification);
    void resignResponder() override;

private:
    int64_t sourcesId_ = 0;
    int64_t sourcesCategory_ = 0;
    std::shared_ptr<UIBarButtonItem> sendButton_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
