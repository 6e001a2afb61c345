#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// The delivery state of one SMS copy of a group message.
class HVModelSimpleSmsSendStatus {
public:
    virtual ~HVModelSimpleSmsSendStatus() = default;

    Text receiver;  // the receiver's mobile
    Number status;        // 0 sending, 1 delivered, 2 failed

    // "receiver" and "status", each when set.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // changes nothing.
    virtual void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
