#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolLoginBase.h"

namespace quenta {

// The token login the session signs in with: a fresh random text, the time and a token over both and the
// password digest prove the user.
class ProtocolLoginWithToken : public ProtocolLoginBase {
public:
    static constexpr uint32_t kCode = 3106;

    ProtocolLoginWithToken();

    const Text& random() const { return random_; }
    void setRandom(Text value) { random_ = std::move(value); }
    int64_t timestamp() const { return timestamp_; }  // milliseconds since 1970
    void setTimestamp(int64_t value) { timestamp_ = value; }
    const Text& authToken() const { return authToken_; }
    void setAuthToken(Text value) { authToken_ = std::move(value); }

    // {"clientInfo", "loginName", "random", "allowPush": 1, "timestamp", "authToken"}, after initData().
    void pack() override;

private:
    Text random_;
    int64_t timestamp_ = 0;
    Text authToken_;
};

}  // namespace quenta
