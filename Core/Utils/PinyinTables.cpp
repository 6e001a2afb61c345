/*
 * Finds the pinyin syllable or first letter of a character in the included tables. The first
 * lookup of an ideograph's code or syllable makes hanziIndex() turn the GB2312 table around into
 * arrays indexed by code point; later lookups only read them. Inside, a syllable travels as an
 * index into kSyllables, and the public functions turn kNoSyllable into an empty text.
 */
#include "Core/Utils/PinyinTables.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quenta::PinyinTables {

namespace {

struct CodeSyllable {
    uint16_t code;
    uint16_t syllable;
};

#include "Resources/Pinyin/GB2312PinyinTable.inc"
#include "Resources/Pinyin/HanziFirstLetterTable.inc"

constexpr char32_t kFirstHanzi = 0x4E00, kLastHanzi = 0x9FA5;
constexpr int kLastLevel1 = 5589, kFirstArea = 16, kLastArea = 87;
constexpr uint16_t kNoSyllable = 0xFFFF;

// One byte more than the 20902 ideographs of the range, so each offset hanziFirstLetter() computes
// lies inside the table.
static_assert(sizeof(kHanziFirstLetters) == kLastHanzi - kFirstHanzi + 2);
// 72 areas of 94 positions, 6768 entries: the constructor below derives a code from the place in
// the table alone.
static_assert(std::size(kGB2312Hanzi) == (kLastArea - kFirstArea + 1) * 94);

bool byCode(const CodeSyllable& entry, int code) { return entry.code < code; }

uint16_t syllableIndex(int code) {
    const int area = code / 100, position = code % 100;
    if (area < kFirstArea || area > kLastArea || position < 1 || position > 94) return kNoSyllable;
    if (code <= kLastLevel1) {
        // An entry holds the first code of a run that shares one syllable, so the run holding the
        // code is the one before the first that starts after it. The entries must be sorted by
        // code.
        const auto* next = std::upper_bound(std::begin(kLevel1Ranges), std::end(kLevel1Ranges), code,
                                            [](int c, const CodeSyllable& entry) { return c < entry.code; });
        return next == std::begin(kLevel1Ranges) ? kNoSyllable : std::prev(next)->syllable;
    }
    // Here codes are listed singly, also in ascending order, and a code between two entries has no
    // syllable.
    const auto* entry = std::lower_bound(std::begin(kLevel2List), std::end(kLevel2List), code, byCode);
    return entry != std::end(kLevel2List) && entry->code == code ? entry->syllable : kNoSyllable;
}

struct HanziIndex {
    std::array<uint16_t, kLastHanzi - kFirstHanzi + 1> codes{};
    std::array<uint16_t, kLastHanzi - kFirstHanzi + 1> syllables{};

    HanziIndex() {
        // Index 0 is a real syllable, so zero cannot mark a gap here as it does in codes.
        syllables.fill(kNoSyllable);
        for (std::size_t i = 0; i < std::size(kGB2312Hanzi); ++i) {
            const char32_t hanzi = kGB2312Hanzi[i];
            if (hanzi < kFirstHanzi || hanzi > kLastHanzi) continue;
            // For i = 95: area 95 / 94 + 16 = 17, position 95 % 94 + 1 = 2, code 1702.
            const int code = static_cast<int>((i / 94 + kFirstArea) * 100 + i % 94 + 1);
            codes[hanzi - kFirstHanzi] = static_cast<uint16_t>(code);
            syllables[hanzi - kFirstHanzi] = syllableIndex(code);
        }
    }
};

const HanziIndex& hanziIndex() {
    // Built on first use; the language makes concurrent first callers wait until it is complete.
    static const HanziIndex index;
    return index;
}

bool isTableHanzi(char32_t codePoint) { return codePoint >= kFirstHanzi && codePoint <= kLastHanzi; }

}  // namespace

std::string_view gb2312PinyinSyllable(int code) {
    const uint16_t index = syllableIndex(code);
    return index == kNoSyllable ? std::string_view() : kSyllables[index];
}

int gb2312Code(char32_t codePoint) {
    return isTableHanzi(codePoint) ? hanziIndex().codes[codePoint - kFirstHanzi] : 0;
}

std::string_view syllableOf(char32_t codePoint) {
    if (!isTableHanzi(codePoint)) return {};
    const uint16_t index = hanziIndex().syllables[codePoint - kFirstHanzi];
    return index == kNoSyllable ? std::string_view() : kSyllables[index];
}

char hanziFirstLetter(char32_t codePoint) {
    if (isTableHanzi(codePoint)) return kHanziFirstLetters[codePoint - kFirstHanzi];
    return codePoint < 0x80 ? static_cast<char>(codePoint) : '#';
}

}  // namespace quenta::PinyinTables
