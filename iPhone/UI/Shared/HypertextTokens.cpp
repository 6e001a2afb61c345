/*
 * Cuts a message text into an ordered list of text runs, faces, links and places. split() makes
 * three passes, and each later one looks only at the text runs left by the one before, so nothing
 * inside a link is taken for a place, while a face ends a link. The passes work on views and copy
 * what they put into items. place() writes coordinates and label into the item's two URL fields,
 * and placeOf() reads them back; both judge numbers by plainNumber().
 */
#include "iPhone/UI/Shared/HypertextTokens.h"

#include <cctype>
#include <charconv>

#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UTF8Decoder.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"

namespace quenta::HypertextTokens {
namespace {

constexpr std::string_view kPlaceWithoutLabel = "位置";
constexpr std::string_view kLinkPrefixes[] = {"http://", "ftp://"};

char32_t characterAt(std::string_view text, size_t offset) { return UTF8Decoder(text.substr(offset)).next(); }

bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool endsLink(char32_t c) { return isWhitespaceOrNewline(c) || c == U',' || c == U'，' || c == U'。'; }

size_t linkPrefixAt(std::string_view text, size_t offset) {
    for (const std::string_view prefix : kLinkPrefixes) {
        if (text.size() - offset < prefix.size()) continue;
        bool same = true;
        for (size_t i = 0; i < prefix.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(text[offset + i])) == prefix[i];
        }
        if (same) return prefix.size();
    }
    return 0;
}

HVHypertextItem textRun(std::string_view text) { return {HVHypertextItem::kText, std::string(text), nullptr, {}, {}}; }

void addRunIfAny(std::vector<HVHypertextItem>& items, std::string_view text) {
    if (!text.empty()) items.push_back(textRun(text));
}

std::vector<HVHypertextItem> splitFaces(std::string_view text) {
    std::vector<HVHypertextItem> items;
    const auto faces = RQFaceData::getInstance();
    std::optional<size_t> openBracket;
    size_t cut = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // Brackets are ASCII and never part of a longer UTF-8 sequence.
        if (text[at] == '[') {
            // A later bracket replaces an earlier one, so in "[a[b]" the candidate is "[b]".
            openBracket = at;
        } else if (text[at] == ']' && openBracket) {
            const std::string_view candidate = text.substr(*openBracket, at + 1 - *openBracket);
            if (auto image = faces->getImageFromText(candidate)) {
                addRunIfAny(items, text.substr(cut, *openBracket - cut));
                items.push_back({HVHypertextItem::kFace, std::string(candidate), std::move(image), {}, {}});
                cut = at + 1;
            }
            // The bracket is used up even when no face has that name; the candidate then stays
            // part of the surrounding text.
            openBracket.reset();
        }
    }
    addRunIfAny(items, text.substr(cut));
    return items;
}

HVHypertextItem link(std::string_view text, size_t prefixSize) {
    HVHypertextItem item{HVHypertextItem::kLink, std::string(text), nullptr, {}, {}};
    if (text.size() > prefixSize) item.url = escapeForURL(text);
    return item;
}

void splitLinks(std::string_view run, std::vector<HVHypertextItem>& items) {
    // The last offset is taken as the end of the run, which is why the loops stop one short of it
    // and may still cut there.
    const std::vector<size_t> offsets = UTF8Decoder::characterOffsets(run);
    size_t cut = 0;
    for (size_t index = 0; index + 1 < offsets.size(); ++index) {
        const size_t start = offsets[index];
        const size_t prefixSize = linkPrefixAt(run, start);
        if (prefixSize == 0) continue;
        addRunIfAny(items, run.substr(cut, start - cut));
        size_t stop = index;
        while (stop + 1 < offsets.size() && (offsets[stop] < start + prefixSize || !endsLink(characterAt(run, offsets[stop])))) ++stop;
        items.push_back(link(run.substr(start, offsets[stop] - start), prefixSize));
        cut = offsets[stop];
        // The search goes on behind the stop character, which begins the next run.
        index = stop;
    }
    addRunIfAny(items, run.substr(cut));
}

// Reads "{label|latitude,longitude}" from the three positions, which must stand in that order.
// "{Home|39.9,116.4}" gives the text "Home", the url "39.9,116.4" and the baseURL "Home".
std::optional<HVHypertextItem> place(std::string_view run, size_t brace, size_t bar, size_t close) {
    // Two plain numbers hold one comma between them: only the last comma can part them.
    const std::string_view coordinates = run.substr(bar + 1, close - bar - 1);
    const size_t comma = coordinates.rfind(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view latitude = coordinates.substr(0, comma);
    const std::string_view longitude = coordinates.substr(comma + 1);
    // Zero is plainNumber()'s answer for text that is no number, so a coordinate equal to zero is
    // not taken either and the braces stay text.
    if (plainNumber(latitude) == 0 || plainNumber(longitude) == 0) return std::nullopt;
    const std::string_view label = run.substr(brace + 1, bar - brace - 1);
    HVHypertextItem item{HVHypertextItem::kPlace, std::string(label.empty() ? kPlaceWithoutLabel : label), nullptr, {}, {}};
    item.url = std::string(latitude) + "," + std::string(longitude);
    item.baseURL = escapeForURL(label);
    return item;
}

// The latest opening brace and the latest bar after it count: "{a{b|1,2}" leaves "{a" as text
// before the place "b", and "{a|b|1,2}" has the label "a|b".
void splitPlaces(std::string_view run, std::vector<HVHypertextItem>& items) {
    constexpr size_t kNone = std::string_view::npos;
    size_t brace = kNone;
    size_t bar = kNone;
    size_t cut = 0;
    for (size_t at = 0; at < run.size(); ++at) {
        if (run[at] == '{') {
            brace = at;
            bar = kNone;
        } else if (run[at] == '|' && brace != kNone) {
            bar = at;
        } else if (run[at] == '}' && brace != kNone && bar != kNone) {
            if (auto item = place(run, brace, bar, at)) {
                addRunIfAny(items, run.substr(cut, brace - cut));
                items.push_back(std::move(*item));
                cut = at + 1;
                brace = kNone;
            }
            // The open brace stays for a later bar and closing brace. The bar goes: coordinates
            // reaching back past this closing brace would hold it and be no number, so forgetting it
            // changes no result, and every character is looked at a bounded number of times.
            bar = kNone;
        }
    }
    addRunIfAny(items, run.substr(cut));
}

// Runs one pass over the text runs of the items, keeping every other item where it is.
template <typename Pass>
std::vector<HVHypertextItem> splitRuns(std::vector<HVHypertextItem> items, Pass pass) {
    std::vector<HVHypertextItem> result;
    for (auto& item : items) {
        if (item.type == HVHypertextItem::kText) {
            // The pass gets a view into this item, so whatever it stores in the result must be a
            // copy, as textRun() makes.
            pass(item.text, result);
        } else {
            result.push_back(std::move(item));
        }
    }
    return result;
}

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::vector<HVHypertextItem> split(std::string_view text) {
    // The innermost pass runs first: faces, then links, then places.
    return splitRuns(splitRuns(splitFaces(text), splitLinks), splitPlaces);
}

std::string escapeForURL(std::string_view text) {
    static constexpr std::string_view kUnsafe = "\"<>\\^`{|}";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // An escape already in the text is kept, so "%20" is not escaped twice, while the sign in
        // "100%" becomes "%25".
        const bool beginsEscape = byte == '%' && at + 2 < text.size() && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
        // Control characters, the space and every byte from 0x7F on are escaped too, so a UTF-8
        // character is written byte by byte: "位" becomes "%E4%BD%8D".
        const bool unsafe = byte <= 0x20 || byte >= 0x7F || kUnsafe.find(static_cast<char>(byte)) != std::string_view::npos ||
                            (byte == '%' && !beginsEscape);
        if (!unsafe) {
            escaped += static_cast<char>(byte);
            continue;
        }
        escaped += '%';
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 0x0F];
    }
    return escaped;
}

// Takes an optional sign, digits and at most one point, as in "-12.5", "5." or ".5". Zero means
// both the number zero and text that is no number.
double plainNumber(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    };
    if (whole.empty() && fraction.empty()) return 0;
    // Checked by hand because from_chars would also take forms such as "1e5" or "inf". A second
    // point falls into the fraction and is refused here.
    if (!allDigits(whole) || !allDigits(fraction)) return 0;
    double value = 0;
    // from_chars reads a minus but no plus, so the plus is cut off. The text cannot be empty at
    // this point.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return 0;
    return value;
}

// Gives nothing only when the item has no url; the item's type is not looked at. Parts that are
// missing or no number read as 0, and anything behind a second comma is ignored.
std::optional<Place> placeOf(const HVHypertextItem& item) {
    if (!item.url) return std::nullopt;
    const std::string_view relative = *item.url;
    const size_t comma = relative.find(',');
    const std::string_view latitude = relative.substr(0, comma);
    const std::string_view rest = comma == std::string_view::npos ? std::string_view() : relative.substr(comma + 1);
    const std::string_view longitude = rest.substr(0, rest.find(','));
    Place place;
    place.latitude = plainNumber(latitude);
    place.longitude = plainNumber(longitude);
    const std::string label = item.baseURL ? PercentEscapes::replacePercentEscapes(*item.baseURL) : std::string();
    // A place written without a label has an empty baseURL, so the name falls back to the text
    // shown for it.
    place.name = label.empty() ? item.text : label;
    return place;
}

}  // namespace quenta::HypertextTokens
