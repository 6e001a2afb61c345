/*
 * Orders names by group first and by ICU collation within a group. rankOf() picks the group,
 * getHalvoString() puts a pinyin letter before a leading ideograph so that it files among Latin
 * names, and the collator of the calling thread compares the results. The same order is offered as
 * a direct comparison and as byte keys. sortNames() uses the keys, so the two forms must stay in
 * step when either changes.
 */
#include "Core/Utils/HalvoCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include "Core/Utils/IcuString.h"
#include "Core/Utils/PinyinTables.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"

namespace quenta::HalvoCompare {

namespace {

constexpr std::string_view kUnnamedName = "未命名";

// Groups in list order.
enum Rank : uint8_t { kLetterOrIdeograph, kDigit, kSpecial, kUnnamed };

// Gives 0 for an empty text, which is neither letter nor ideograph, so an empty name falls into
// kSpecial.
char32_t firstCodePoint(std::string_view text) {
    std::size_t offset = 0;
    return text.empty() ? 0 : UnicodeText::nextCodePoint(text, offset);
}

bool isSortedIdeograph(char32_t c) { return c >= 0x4E01 && c <= 0x9FA5; }
bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The unnamed text must be tested first: it begins with an ideograph itself and would otherwise
// rank among the ordinary names.
Rank rankOf(std::string_view name) {
    if (name == kUnnamedName) return kUnnamed;
    if (startwithchar(name)) return kLetterOrIdeograph;
    return startwithnumber(name) ? kDigit : kSpecial;
}

// The standard order of the Chinese locale (Latin before Han, Han by pinyin), numbers by value.
// A collator is not for two threads at once: each thread clones its own.
icu::Collator& threadCollator() {
    // Built once, on the first call from whichever thread comes first. Later threads only clone
    // it, which spares them loading the locale's rules again.
    static const std::unique_ptr<icu::Collator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh"), status));
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return collator;
    }();
    thread_local const std::unique_ptr<icu::Collator> collator(prototype->clone());
    return *collator;
}

}  // namespace

std::string getHalvoString(std::string_view text) {
    const char32_t first = firstCodePoint(text);
    if (!isSortedIdeograph(first)) return std::string(text);
    // A section of 0 or more is a letter's place in the alphabet (0 is 'a', 25 is 'z') and takes
    // precedence over the general reading. A negative one means the character has no surname
    // reading of its own.
    const int section = Utils::surnameSection(first);
    const char letter = section >= 0 ? static_cast<char>('a' + section)
                                     : PinyinTables::hanziFirstLetter(first);
    // The original text stays behind the letter, so names sharing a first letter are still told
    // apart. 张 becomes "z张"; without the letter the collation would put it after all Latin names.
    std::string prefixed(1, letter);
    prefixed += text;
    return prefixed;
}

// Looking at one byte is enough, since no byte of a multi-byte UTF-8 character lies in '0'..'9'.
bool startwithnumber(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

bool startwithchar(std::string_view text) {
    const char32_t first = firstCodePoint(text);
    return isSortedIdeograph(first) || isAsciiLetter(first);
}

bool startwithSpecial(std::string_view text) { return !startwithnumber(text) && !startwithchar(text); }

int localizedStandardCompare(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = threadCollator().compareUTF8(
        icu::StringPiece(a.data(), static_cast<int32_t>(a.size())), icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
        status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int localizedHalvoCompare(std::string_view a, std::string_view b) {
    const Rank rankA = rankOf(a), rankB = rankOf(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    return localizedStandardCompare(getHalvoString(a), getHalvoString(b));
}

// Tries a stack buffer first. ICU returns the length the whole key needs even when it does not
// fit, so a key of 300 bytes is made a second time in a string of exactly that size.
std::string standardSortKey(std::string_view name) {
    const icu::UnicodeString text = icuString(name);
    icu::Collator& collator = threadCollator();
    uint8_t buffer[256];
    int32_t length = collator.getSortKey(text, buffer, sizeof buffer);
    if (length <= static_cast<int32_t>(sizeof buffer)) {
        return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    std::string large(static_cast<std::size_t>(length), '\0');
    collator.getSortKey(text, reinterpret_cast<uint8_t*>(large.data()), length);
    return large;
}

// The rank byte, 0 to 3, leads the key and so settles the order between groups before any
// collation byte is looked at.
std::string sortKey(std::string_view name) {
    std::string key(1, static_cast<char>(rankOf(name)));
    key += standardSortKey(getHalvoString(name));
    return key;
}

void sortNames(std::vector<std::string>& names) {
    // The keys share one buffer; each entry keeps the first 8 key bytes as a number, so most
    // comparisons never touch the buffer, and the sort moves small plain entries.
    struct Entry {
        uint64_t head;
        std::size_t offset, length, index;
    };
    std::string keys;
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string key = sortKey(names[i]);
        unsigned char bytes[8] = {};
        std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 8));
        uint64_t head = 0;
        // The first key byte ends up most significant, so comparing heads as numbers agrees with
        // comparing bytes: a key 01 02 gives 0x0102000000000000. Shorter keys are padded with
        // zeros, and equal heads are decided by the full keys.
        for (unsigned char byte : bytes) head = head << 8 | byte;
        entries.push_back({head, keys.size(), key.size(), i});
        keys += key;
    }
    // Taken only once the keys are complete, because appending may move the buffer. For the same
    // reason the entries hold offsets, not pointers.
    const std::string_view all(keys);
    // std::sort is not stable, so names with equal keys may come out in any order among
    // themselves.
    std::sort(entries.begin(), entries.end(), [all](const Entry& a, const Entry& b) {
        return a.head != b.head ? a.head < b.head : all.substr(a.offset, a.length) < all.substr(b.offset, b.length);
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    // Moving out of names is fine because each index occurs in exactly one entry.
    for (Entry& entry : entries) sorted.push_back(std::move(names[entry.index]));
    names = std::move(sorted);
}

}  // namespace quenta::HalvoCompare
