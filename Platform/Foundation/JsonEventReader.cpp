/*
 * Parses JSON by pulling characters on demand and pushing events to a handler. Characters hides
 * where one piece ends and the next begins, and Reader looks at the next character to choose what
 * to read. Reader keeps the open containers in a list, so nesting costs no call stack. Syntax
 * errors, a refused event and an early end of the text all travel back as false, without a call to
 * the handler's parse_error().
 */
#include "Platform/Foundation/JsonEventReader.h"

#include <string_view>
#include <vector>

namespace quenta::JsonEventReader {

namespace {

using Json = nlohmann::json;
constexpr int kEnd = -1;
constexpr size_t kUnknownSize = static_cast<size_t>(-1);

// The characters of the text, one at a time, from the piece in hand.
class Characters {
public:
    // The callback is held by reference and must outlive this object.
    explicit Characters(const NextPiece& nextPiece) : nextPiece_(nextPiece) {}

    int peek() {
        // A loop rather than a test, because a piece may be empty. Once the source has answered
        // false, ended_ keeps it from being asked again.
        while (at_ == piece_.size()) {
            if (ended_ || !nextPiece_(piece_)) {
                ended_ = true;
                piece_.clear();
                at_ = 0;
                return kEnd;
            }
            at_ = 0;
        }
        // Without the cast a byte 0xFF could turn into -1 and pass for kEnd.
        return static_cast<unsigned char>(piece_[at_]);
    }
    void skip() {
        // Moves within the piece in hand and does not fetch another, so peek() has to come before
        // each skip(). At the end of the text it does nothing.
        if (at_ < piece_.size()) ++at_;
    }
    // The next character that is not whitespace, left in place.
    int peekToken() {
        while (true) {
            const int c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
            // The rest of the run in this piece at once.
            const size_t end = piece_.find_first_not_of(" \t\n\r", at_);
            at_ = end == std::string::npos ? piece_.size() : end;
        }
    }

private:
    const NextPiece& nextPiece_;
    std::string piece_;
    size_t at_ = 0;
    bool ended_ = false;
};

class Reader {
public:
    Reader(const NextPiece& nextPiece, nlohmann::json_sax<Json>& handler) : text_(nextPiece), handler_(handler) {}

    // Without recursion: the open containers are a list, however deep the text nests.
    bool read() {
        // For [1,{"a":2}] value() opens the array, then completes 1; the comma leads back to
        // value(), which opens the object and reads "a" and its colon, then completes 2. The inner
        // loop then closes the object and the array, finds open_ empty and checks that the text
        // has ended.
        while (true) {
            const Step step = value();
            if (step == Step::failed) return false;
            if (step == Step::opened) continue;
            // A value is complete: containers close until one goes on with another element.
            while (true) {
                if (open_.empty()) return text_.peekToken() == kEnd;
                const bool object = open_.back();
                const int c = text_.peekToken();
                text_.skip();
                if (c == ',') {
                    // In an object a comma must be followed by a key; in an array the next value()
                    // call refuses "]", so a trailing comma fails in both.
                    if (object && !keyAndColon()) return false;
                    break;
                }
                if (c != (object ? '}' : ']') || !closeInnermost()) return false;
            }
        }
    }

private:
    enum class Step { complete, opened, failed };

    // One value, or the start of a container whose first element follows.
    Step value() {
        const auto ended = [](bool ok) { return ok ? Step::complete : Step::failed; };
        const int c = text_.peekToken();
        switch (c) {
            case '{':
            case '[': {
                const bool object = c == '{';
                text_.skip();
                if (!(object ? handler_.start_object(kUnknownSize) : handler_.start_array(kUnknownSize))) return Step::failed;
                open_.push_back(object);
                // An empty container is closed here, since value() accepts no closing bracket and
                // the loop in read() expects one after a complete value.
                if (text_.peekToken() == (object ? '}' : ']')) {
                    text_.skip();
                    return ended(closeInnermost());
                }
                return !object || keyAndColon() ? Step::opened : Step::failed;
            }
            case '"': {
                std::string text;
                return ended(string(text) && handler_.string(text));
            }
            case 't':
                return ended(literal("true") && handler_.boolean(true));
            case 'f':
                return ended(literal("false") && handler_.boolean(false));
            case 'n':
                return ended(literal("null") && handler_.null());
            default:
                // The first character is tested before number() runs, so a stray "+", "." or "e",
                // which number() would collect, is refused, and so is kEnd.
                return ended((c == '-' || (c >= '0' && c <= '9')) && number());
        }
    }

    // A key of an object and its colon: its value follows.
    bool keyAndColon() {
        if (text_.peekToken() != '"') return false;
        std::string name;
        if (!string(name) || !handler_.key(name)) return false;
        if (text_.peekToken() != ':') return false;
        text_.skip();
        return true;
    }

    bool closeInnermost() {
        // The kind is read before pop_back() removes it.
        const bool object = open_.back();
        open_.pop_back();
        return object ? handler_.end_object() : handler_.end_array();
    }

    bool literal(std::string_view word) {
        for (const char expected : word) {
            // Uses peek(), not peekToken(), because whitespace inside a word such as "tr ue" is an
            // error. What follows the word is checked by read().
            if (text_.peek() != static_cast<unsigned char>(expected)) return false;
            text_.skip();
        }
        return true;
    }

    // A string with its quotes; read through nlohmann unless it is plain printable ASCII.
    bool string(std::string& out) {
        // The caller has seen the opening quote but left it in place. `raw` keeps both quotes so
        // that it can be parsed as a JSON text by itself.
        std::string raw(1, '"');
        text_.skip();
        bool plain = true;
        bool escaped = false;
        while (true) {
            const int c = text_.peek();
            if (c == kEnd) return false;
            text_.skip();
            raw.push_back(static_cast<char>(c));
            if (escaped) {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
                plain = false;
            } else if (c == '"') {
                break;
            } else if (c < 0x20 || c >= 0x80) {
                // Raw control characters and bytes from 0x80 up take the slow path, where nlohmann
                // refuses the former and checks the latter as UTF-8.
                plain = false;
            }
        }
        if (plain) {
            // For "ab" `raw` holds four characters; two are copied, starting at index 1.
            out.assign(raw, 1, raw.size() - 2);
            return true;
        }
        const Json parsed = Json::parse(raw, nullptr, false);
        if (!parsed.is_string()) return false;
        out = parsed.get_ref<const std::string&>();
        return true;
    }

    bool number() {
        std::string token;
        while (true) {
            const int c = text_.peek();
            // Gathers characters that can occur in a number without checking their order; the
            // parse below refuses a token such as "1-2". For "12x" the token is "12", and read()
            // then fails on the "x".
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) break;
            if (token.size() == kMaxNumberLength) return false;
            token.push_back(static_cast<char>(c));
            text_.skip();
        }
        const Json parsed = Json::parse(token, nullptr, false);
        // The event follows the type nlohmann chose: "5" is unsigned, "-5" an integer and "5.0" a
        // float, which also passes on its spelling. A refused token has the discarded type and
        // ends in the default case.
        switch (parsed.type()) {
            case Json::value_t::number_integer:
                return handler_.number_integer(parsed.get<Json::number_integer_t>());
            case Json::value_t::number_unsigned:
                return handler_.number_unsigned(parsed.get<Json::number_unsigned_t>());
            case Json::value_t::number_float:
                return handler_.number_float(parsed.get<Json::number_float_t>(), token);
            default:
                return false;
        }
    }

    Characters text_;
    nlohmann::json_sax<Json>& handler_;
    std::vector<bool> open_;  // the open containers, innermost last: true for an object
};

}  // namespace

bool read(const NextPiece& nextPiece, nlohmann::json_sax<Json>& handler) {
    return Reader(nextPiece, handler).read();
}

}  // namespace quenta::JsonEventReader
