#include "Platform/Foundation/JsonLongStringFilter.h"

#include "Platform/Foundation/JsonDocument.h"

namespace quenta {

void JsonLongStringFilter::feed(std::string_view in, std::string& out) {
    for (const char c : in) {
        switch (state_) {
            case State::outside:
                if (c == '"') {
                    state_ = State::inString;
                    held_.assign(1, c);
                    length_ = 0;
                    emptying_ = false;
                } else {
                    out.push_back(c);
                }
                continue;
            case State::inString:
                if (c == '"') {
                    endString(out);
                    continue;
                }
                ++length_;
                if (c == '\\') state_ = State::escape;
                break;
            case State::escape:
                if (c == 'u') {
                    state_ = State::unicode;
                    hexDigitsLeft_ = 4;
                } else {
                    state_ = State::inString;
                }
                break;
            case State::unicode:
                if (--hexDigitsLeft_ == 0) state_ = State::inString;
                break;
        }
        if (emptying_) continue;
        if (length_ > maxLength_) {
            emptying_ = true;
            held_.clear();
            held_.shrink_to_fit();
        } else {
            held_.push_back(c);
        }
    }
}

void JsonLongStringFilter::endString(std::string& out) {
    state_ = State::outside;
    const uint64_t ordinal = strings_++;
    if (emptying_) {
        emptied_.push_back(ordinal);
        out += "\"\"";
        return;
    }
    held_.push_back('"');
    if (const auto replaced = JsonDocument::withLoneSurrogatesReplaced(held_)) {
        out += *replaced;
    } else {
        out += held_;
    }
    held_.clear();
}

bool JsonLongStringFilter::wasEmptied(uint64_t ordinal) {
    while (!emptied_.empty() && emptied_.front() < ordinal) emptied_.pop_front();
    if (emptied_.empty() || emptied_.front() != ordinal) return false;
    emptied_.pop_front();
    return true;
}

}  // namespace quenta
