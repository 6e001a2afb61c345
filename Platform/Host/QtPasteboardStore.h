#pragma once

#include "Platform/UIKit/UIPasteboard.h"

namespace quenta {

// The desktop's clipboard behind UIPasteboard (plain text). Main thread only.
class QtPasteboardStore final : public UIPasteboard::Store {
public:
    std::optional<std::string> text() const override;
    void setText(const std::string& text) override;
};

}  // namespace quenta
