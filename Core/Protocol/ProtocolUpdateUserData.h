#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelDataItem.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Writes named data items of the user (for example "smsSwitchSetting"); the reply is not read.
class ProtocolUpdateUserData : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1111;

    ProtocolUpdateUserData();

    const std::vector<std::shared_ptr<HVPTModelDataItem>>& dataItemList() const { return dataItemList_; }
    void setDataItemList(std::vector<std::shared_ptr<HVPTModelDataItem>> value) { dataItemList_ = std::move(value); }

    // {"sessionId" (when set), "dataItemList": the packed items, an empty list for none}.
    void pack() override;

private:
    std::vector<std::shared_ptr<HVPTModelDataItem>> dataItemList_;
};

}  // namespace quenta
