#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Reads named data items of the user.
class ProtocolQueryUserData : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1112;

    ProtocolQueryUserData();

    // "dataItemNames"
    const std::optional<std::vector<std::string>>& dataItemNameList() const { return dataItemNameList_; }
    void setDataItemNameList(std::optional<std::vector<std::string>> value) { dataItemNameList_ = std::move(value); }
    // Of the reply; absent after a failure
    const std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>>& dataItemList() const { return dataItemList_; }
    void setDataItemList(std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>> value) {
        dataItemList_ = std::move(value);
    }

    // {"sessionId", "dataItemNames"}, each when set.
    void pack() override;
    // The status; only on success the items of "dataItemList" (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::optional<std::vector<std::string>> dataItemNameList_;
    std::optional<std::vector<std::shared_ptr<HVPTModelDataItem>>> dataItemList_;
};

}  // namespace quenta
