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

    // The state, forgetting the results of an earlier reply, then the class's reply keys.
    void parseBody(const nlohmann::json* body) final;
    // The same from a body handed over: the results are moved out of it instead of copied, so a
    // page of thousands of records is held once.
    void parseOwnedBody(nlohmann::json body);
    nlohmann::json getResultDict() const override;
    // The result dictionary handed over: the results move out, the state stays.
    nlohmann::json takeResultDict();

protected:
    // The class's reply keys, read after the state; `reply` is the body, or an empty object when
    // the body is none. The keep calls move their values out of it: a class reads its records
    // from a key before it keeps that key.
    virtual void readReply(nlohmann::json& reply);
    void keepRecordResult(nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);
    void keepListResult(nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);
    void keepNumberResult(const nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey);

private:
    std::unique_ptr<nlohmann::json> results_;
};

}  // namespace quenta
