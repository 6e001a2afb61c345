#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolLoginBase.h"

namespace quenta {

// The password login: the login name with the password digest encrypted under the random number of the service
// (ProtocolGetRandom). Its reply reads as that of ProtocolLoginWithToken.
class ProtocolLogin : public ProtocolLoginBase {
public:
    static constexpr uint32_t kCode = 3101;

    ProtocolLogin();

    const Text& pwd() const { return pwd_; }  // "password"
    void setPwd(Text value) { pwd_ = std::move(value); }

    // {"clientInfo", "loginName", "password", "allowPush": 1}, after initData().
    void pack() override;

private:
    Text pwd_;
};

}  // namespace quenta
