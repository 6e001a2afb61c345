/*
 * Runs JSON text through a small state machine kept in the object's fields, so a piece may end
 * anywhere, even inside an escape, and the next feed() goes on from there. Text between strings
 * goes straight to the output, while a string waits in `held_` until endString() writes it or an
 * empty one. The numbers of emptied strings queue up in increasing order for wasEmptied() to
 * consume.
 */
#include "Platform/Foundation/JsonLongStringFilter.h"

#include <algorithm>

#include "Platform/Foundation/JsonDocument.h"

namespace quenta {

void JsonLongStringFilter::feed(std::string_view in, std::string& out) {
    for (size_t at = 0; at < in.size(); ++at) {
        const char c = in[at];
        switch (state_) {
            case State::outside:
                if (c == '"') {
                    state_ = State::inString;
                    held_.assign(1, c);
                    length_ = 0;
                    emptying_ = false;
                } else {
                    // The text up to the next string at once.
                    const size_t end = std::min(in.find('"', at), in.size());
                    out.append(in.substr(at, end - at));
                    // The loop's own ++at then lands on the quote, or ends the piece.
                    at = end - 1;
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
        // The state is followed even while emptying, so an escaped quote does not end the string
        // early.
        if (emptying_) continue;
        // With a `maxLength_` of 3, "abc" passes; the d of "abcd" makes `length_` 4.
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

// Numbers asked past are gone: with 2 and 5 emptied, asking for 5 drops both, and 2 then gives
// false.
bool JsonLongStringFilter::wasEmptied(uint64_t ordinal) {
    while (!emptied_.empty() && emptied_.front() < ordinal) emptied_.pop_front();
    if (emptied_.empty() || emptied_.front() != ordinal) return false;
    emptied_.pop_front();
    return true;
}

}  // namespace quenta
