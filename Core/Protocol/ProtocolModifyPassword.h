#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Changes the password of the signed-in user.
class ProtocolModifyPassword : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1110;

    ProtocolModifyPassword();

    const Text& reNewPass() const { return reNewPass_; }  // "newPassword"
    void setReNewPass(Text value) { reNewPass_ = std::move(value); }

    // {"sessionId", "newPassword"}, each when set.
    void pack() override;

private:
    Text reNewPass_;
};

}  // namespace quenta
