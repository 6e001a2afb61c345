/*
 * Builds dial and mail URLs from texts by two policies. A plain number or an address is refused as
 * a whole when one byte falls outside its allow list, while a tone dial string loses the unknown
 * characters and keeps the rest. Each result is absent rather than a bare scheme.
 */
#include "Core/Utils/ContactURLs.h"

#include <algorithm>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/PercentEscapes.h"

namespace quenta::ContactURLs {

namespace {

constexpr size_t kMaxNumberLength = 32;
constexpr size_t kMaxAddressLength = 254;

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Letters, digits, the dot-atom marks that carry no meaning in a URL, and any non-ASCII byte.
bool isLocalPartByte(unsigned char c) {
    // "?", "&", "%", "/", quotes and spaces are missing from the list, so one of them refuses the
    // address before any escaping.
    return c >= 0x80 || isAsciiAlnum(c) || std::string_view(".!$'*+=^_`{|}~-").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isDomainByte(unsigned char c) { return c >= 0x80 || isAsciiAlnum(c) || c == '.' || c == '-'; }

template <typename Test>
bool allBytes(std::string_view text, Test test) {
    // Plain char may be signed; without the cast a UTF-8 byte would compare as negative and fail
    // the >= 0x80 tests.
    return std::all_of(text.begin(), text.end(), [&test](char c) { return test(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<std::string> dialURL(std::string_view scheme, std::string_view number) {
    const std::string cleaned = CoreUtils::filterMobileNumber(number);
    const std::string_view digits = cleaned.starts_with('+') ? std::string_view(cleaned).substr(1) : std::string_view(cleaned);
    // The limit counts the "+", so 31 digits fit behind one. "+" alone leaves no digits and is
    // refused, as is a second "+" by the next test.
    if (digits.empty() || cleaned.size() > kMaxNumberLength) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return std::string(scheme) + cleaned;
}

std::optional<std::string> toneDialURL(std::string_view dialString) {
    std::string dialled;
    // "010-1234,,5#" becomes "tel:0101234,,5%23".
    for (const char c : dialString) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '*' || c == ',' || c == ';')
            dialled += c;
        else if (c == '#')
            dialled += "%23";
    }
    if (dialled.empty()) return std::nullopt;
    return "tel:" + dialled;
}

std::optional<std::string> mailtoURL(std::string_view address) {
    const size_t at = address.find('@');
    if (address.size() > kMaxAddressLength || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    if (local.empty() || domain.empty() || domain.front() == '.' || domain.back() == '.') return std::nullopt;
    if (!allBytes(local, isLocalPartByte) || !allBytes(domain, isDomainByte)) return std::nullopt;
    return "mailto:" + PercentEscapes::escapeQueryValue(local) + "@" + PercentEscapes::escapeQueryValue(domain);
}

}  // namespace quenta::ContactURLs
