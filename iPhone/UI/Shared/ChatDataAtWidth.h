#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

namespace quenta {

class HVChatData;
class HVModelMessage;

// The display models a list of posts or messages shows at its own width, kept beside the records
// rather than on them: a record may be the open conversation's, whose model only the open-dialog
// cache sets. A record's model is made once, from a copy of the record that `fill` may complete
// (a default author), and is forgotten with the record. Main thread.
class ChatDataAtWidth {
public:
    using Fill = std::function<void(HVModelMessage&)>;
    explicit ChatDataAtWidth(double width, Fill fill = {});

    const std::shared_ptr<HVChatData>& of(const std::shared_ptr<HVModelMessage>& message);

private:
    struct Kept {
        std::weak_ptr<HVModelMessage> record;
        std::shared_ptr<HVChatData> model;
    };
    double width_;
    Fill fill_;
    std::unordered_map<const HVModelMessage*, Kept> kept_;
    size_t keptAfterLastSweep_ = 0;
};

}  // namespace quenta
