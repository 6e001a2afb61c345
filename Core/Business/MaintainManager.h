#pragma once

#include <string>

namespace quenta {

// The feedback of the "more" screen (7103), sent with the login mobile as the sender; no session is
// needed and the answer is not awaited.
class MaintainManager {
public:
    static MaintainManager& getInstance();

    void submitFeedBackWithContent(const std::string& content);
};

}  // namespace quenta
