/*
 * Keeps header fields in a map ordered without regard to case, so the spelling of a name does not
 * matter to set() or value(). The Cache-Control check builds on value(): it splits the field at
 * commas and compares the trimmed name of an item, without its argument, to the directive.
 */
#include "Platform/Foundation/HTTPHeaders.h"

#include <algorithm>
#include <cctype>

namespace quenta {

namespace {

// The cast matters: std::tolower is undefined for a negative char, which a byte from 0x80 up may
// be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool HTTPHeaders::LessIgnoringCase::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

void HTTPHeaders::set(std::string name, std::string value) {
    // The old entry goes first because emplace() would leave an existing one untouched; the new
    // spelling of the name is kept too.
    if (auto found = fields_.find(name); found != fields_.end()) fields_.erase(found);
    fields_.emplace(std::move(name), std::move(value));
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) return std::nullopt;
    return found->second;
}

bool HTTPHeaders::cacheControlHas(std::string_view directive) const {
    const auto field = value("Cache-Control");
    if (!field) return false;
    std::string_view rest = *field;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // For "max-age=0, private" the items compared are "max-age" and "private"; without "=",
        // find() gives npos and the whole item is taken.
        if (equalIgnoringCase(trimmed(item.substr(0, item.find('='))), directive)) return true;
    }
    return false;
}

}  // namespace quenta
