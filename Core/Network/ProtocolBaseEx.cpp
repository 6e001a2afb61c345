#include "Core/Network/ProtocolBaseEx.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace quenta {

namespace {
// The integer a reply means by the value: numbers as they are (reals truncated), the leading
// integer of a text, 1 for true; 0 for anything else.
int64_t integerValue(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_unsigned()) return static_cast<int64_t>(value.get<uint64_t>());
    if (value.is_number_float()) {
        const double real = value.get<double>();
        return real > -9.2e18 && real < 9.2e18 ? static_cast<int64_t>(real) : 0;
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        size_t start = text.find_first_not_of(" \t\n");
        if (start == std::string::npos) return 0;
        if (text[start] == '+') ++start;
        int64_t number = 0;
        std::from_chars(text.data() + start, text.data() + text.size(), number);
        return number;
    }
    return 0;
}
}  // namespace

nlohmann::json& ProtocolBaseEx::genBody() {
    nlohmann::json body = nlohmann::json::object();
    if (sessionId_) body["sessionId"] = *sessionId_;
    setBody(std::move(body));
    return *this->body();
}

void ProtocolBaseEx::parseBody(const nlohmann::json* body) {
    stateCode_ = 0;
    stateDesc_.clear();
    if (!body || !body->is_object()) return;
    if (const auto code = body->find("stateCode"); code != body->end()) {
        stateCode_ = static_cast<uint32_t>(integerValue(*code));
    }
    if (const auto desc = body->find("stateDesc"); desc != body->end() && desc->is_string()) {
        stateDesc_ = desc->get<std::string>();
    }
}

void ProtocolBaseEx::parse(Bytes frame) {
    ProtocolBase::parse(std::move(frame));
    parseBody(body());
}

nlohmann::json ProtocolBaseEx::getResultDict() const {
    return {{"stateCode", stateCode_}, {"stateDesc", stateDesc_}};
}

}  // namespace quenta
