#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/HVPTModelContactUpdateMark.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: update marks of contacts.
class ProtocolNotifyContactUpdateMarks : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2202;

    ProtocolNotifyContactUpdateMarks();

    // "contactUpdateMarks"
    const std::vector<std::shared_ptr<HVPTModelContactUpdateMark>>& contactUpdateMarksArray() const {
        return contactUpdateMarksArray_;
    }
    void setContactUpdateMarksArray(std::vector<std::shared_ptr<HVPTModelContactUpdateMark>> value) {
        contactUpdateMarksArray_ = std::move(value);
    }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // The entries of "contactUpdateMarks".
    void parseBody(const nlohmann::json* body) override;

private:
    std::vector<std::shared_ptr<HVPTModelContactUpdateMark>> contactUpdateMarksArray_;
};

}  // namespace quenta
