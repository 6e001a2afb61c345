#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// The strip of section index titles at the right edge of a table: one small button per title, the
// search symbol (kSearch) drawn as the magnifier. A tap hands the title's position to the table.
class UITableViewIndex : public UIView {
public:
    static constexpr const char* kSearch = "{search}";
    static constexpr double kWidth = 20;

    explicit UITableViewIndex(std::function<void(int index)> tapped);

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    // The button of the title at the position; null out of range.
    std::shared_ptr<UIButton> buttonAt(size_t index) const;

    void layoutSubviews() override;

private:
    std::function<void(int index)> tapped_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};

}  // namespace quenta
