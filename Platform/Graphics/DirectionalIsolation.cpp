/*
 * Replaces directional control characters in place, one UTF-16 unit for one. Starts of isolates
 * that already take their direction from their text, and existing isolate ends, pass through
 * unchanged.
 */
#include "Platform/Graphics/DirectionalIsolation.h"

namespace quenta {

namespace {
constexpr char16_t kLeftToRightEmbedding = 0x202A;
constexpr char16_t kRightToLeftOverride = 0x202E;  // LRE, RLE, PDF, LRO, RLO run from 202A to 202E
constexpr char16_t kPopDirectionalFormatting = 0x202C;
constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kRightToLeftIsolate = 0x2067;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;
}  // namespace

QString withDirectionsIsolated(QString text) {
    for (QChar& unit : text) {
        const char16_t code = unit.unicode();
        // Tested before the range below, which also holds 202C: in the other order an end would
        // turn into another start and leave its isolate open.
        if (code == kPopDirectionalFormatting) {
            unit = QChar(kPopDirectionalIsolate);
        } else if ((code >= kLeftToRightEmbedding && code <= kRightToLeftOverride) || code == kLeftToRightIsolate ||
                   code == kRightToLeftIsolate) {
            unit = QChar(kFirstStrongIsolate);
        }
    }
    return text;
}

}  // namespace quenta
