#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// 15105: controls a whole conference. The reply is the state only.
class ProtocolAudioConControl : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 15105;
    // The operation the conference screen sends.
    static constexpr const char* kOpcodeEnd = "end";

    ProtocolAudioConControl();

    std::optional<int64_t> conId;
    std::optional<std::string> opcode;

    // {"sessionId", "conId", "opcode"}, each when set.
    void pack() override;
};

}  // namespace quenta
