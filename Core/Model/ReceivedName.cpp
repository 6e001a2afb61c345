/*
 * Bounds the size of names before they are kept or shown. Names within kMaxBytes pass through
 * untouched; longer ones are shortened in place and reported by cut(), while shownIdentifier()
 * returns a shortened copy and reports nothing.
 */
#include "Core/Model/ReceivedName.h"

#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta::ReceivedName {

namespace {

// `name`, over kMaxBytes, keeps its text to the last character boundary within `keptBytes`, then
// `tail`.
void cut(std::string& name, size_t keptBytes, const std::string& tail, std::string_view field,
         const std::function<std::string()>& owner) {
    const size_t received = name.size();
    name.resize(UnicodeText::utf8Prefix(name, keptBytes).size());
    name.append(tail);
    // resize() keeps the old capacity, so without this request a cut name could still hold
    // megabytes.
    name.shrink_to_fit();
    StderrReport::line(std::string(field) + " of " + owner() + " has " + StderrReport::grouped(received) +
                       " bytes: kept cut to " + (tail.empty() ? "its first " : "") + StderrReport::grouped(name.size()) +
                       " bytes" + (tail.empty() ? "" : " with its extension"));
}

}  // namespace

Text capped(Text name, std::string_view field, const std::function<std::string()>& owner) {
    if (name && name->size() > kMaxBytes) cut(*name, kMaxBytes, {}, field, owner);
    return name;
}

Text cappedFileName(Text name, std::string_view field, const std::function<std::string()>& owner) {
    if (!name || name->size() <= kMaxBytes) return name;
    const size_t dot = name->rfind('.');
    // An extension this long leaves no room for a stem, and the subtraction below would reach zero
    // or wrap.
    if (dot == std::string::npos || name->size() - dot >= kMaxBytes) {
        cut(*name, kMaxBytes, {}, field, owner);
    } else {
        const std::string extension = name->substr(dot);
        // A 3000-byte name ending in .jpeg keeps at most 1019 bytes plus the 5 of its extension,
        // 1024 in all.
        cut(*name, kMaxBytes - extension.size(), extension, field, owner);
    }
    return name;
}

std::string shownIdentifier(std::string_view identifier) {
    return std::string(UnicodeText::utf8Prefix(identifier, kMaxBytes));
}

}  // namespace quenta::ReceivedName
