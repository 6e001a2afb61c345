#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// The base of the organisation messages. Their records are in the fields of each class; the result
// dictionary holds "stateCode" and "stateDesc" and each result key of the class with the value the
// reply carried: a record's object ({} when the reply lacked it), a list's array of objects ([]
// when it lacked it), a number only when it carried one. It is meant for a reply read with state
// code 0: after a refusal it holds the two state keys alone.
class ProtocolOrgBase : public ProtocolBaseEx {
public:
    ProtocolOrgBase();
    ~ProtocolOrgBase() override;

    // The state, forgetting the results of an earlier reply.
    void parseBody(const nlohmann::json* body) override;
    nlohmann::json getResultDict() const override;

protected:
    void keepRecordResult(const nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);
    void keepListResult(const nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);
    void keepNumberResult(const nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);

private:
    std::unique_ptr<nlohmann::json> results_;
};

}  // namespace quenta
