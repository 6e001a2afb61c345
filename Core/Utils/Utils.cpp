/*
 * Gathers helpers for contact names, search, dates, images and message HTML, many of which only
 * forward to CoreUtils or the pinyin classes. Names are filed into letter sections by their first
 * character, with fixed surname readings taking precedence. Day and time texts mostly use one
 * formatter per thread, set to China's time zone. getHtmlString() escapes the text, then swaps
 * face codes for pictures, then adds the page frame; the picture numbers follow from the order of
 * two included tables.
 */
#include "Core/Utils/Utils.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include <unicode/uchar.h>

#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DateFormatter.h"
#include "Core/Utils/PinyinSearch.h"
#include "Core/Utils/PinyinTables.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Foundation/HTMLEscape.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/Net/LinuxNetworkReachability.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {

constexpr const char* kChinaTimeZone = "Asia/Shanghai";
constexpr std::string_view kUnnamed = "未命名";

// Consulted before the general pinyin table, so these characters are filed by the letter given
// here: 单 under s, section 18.
constexpr std::pair<char32_t, char> kSurnames[] = {
    {U'曾', 'z'}, {U'解', 'x'}, {U'仇', 'q'}, {U'朴', 'p'}, {U'查', 'z'}, {U'能', 'n'}, {U'乐', 'y'}, {U'单', 's'},
};

struct HtmlFace {
    std::string_view code;
    std::string_view emoji;  // what the picture shows; read by the picture generator
};
// The order matters: faces that the picker lacks get their picture numbers from their position, so
// inserting one shifts the numbers of those after it.
constexpr HtmlFace kHtmlFaces[] = {
#include "Resources/Faces/HtmlFaces.inc"
};
// The picker's faces: a code among them is drawn with that face's picture "emo_<i + 1>".
constexpr std::string_view kPickerFaces[] = {
#include "Resources/Faces/FaceTexts.inc"
};

constexpr std::string_view kHtmlHead =
    "<html><style type=\"text/css\">body { font-size:16px;word-break:break-all;word-wrap:break-word;"
    "white-space:normal;}  img { vertical-align:middle;}  </style><body style=\"background-color:transparent;\">";
constexpr std::string_view kHtmlTail = "</body></html>";

bool isPickerFace(std::string_view code) {
    return std::find(std::begin(kPickerFaces), std::end(kPickerFaces), code) != std::end(kPickerFaces);
}

// The picture of the HTML table's face at `index`: the picker's picture of the same face, else the
// next of the pictures numbered on after the picker's, in table order.
std::string htmlFacePicture(size_t index) {
    const std::string_view code = kHtmlFaces[index].code;
    if (const auto picker = std::find(std::begin(kPickerFaces), std::end(kPickerFaces), code); picker != std::end(kPickerFaces)) {
        return "emo_" + std::to_string(picker - std::begin(kPickerFaces) + 1);
    }
    // Counts the earlier faces that the picker lacks. With 90 picker faces and two such faces
    // before this one, the picture is "emo_93".
    const auto before = std::count_if(std::begin(kHtmlFaces), std::begin(kHtmlFaces) + static_cast<std::ptrdiff_t>(index),
                                      [](const HtmlFace& face) { return !isPickerFace(face.code); });
    return "emo_" + std::to_string(std::size(kPickerFaces) + static_cast<size_t>(before) + 1);
}

// Escaped, with each line break ("\r\n", "\r" or "\n") a "<br>".
std::string escapedHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // Each line is escaped by itself and the "<br>" added afterwards, so the tag is not escaped
    // too.
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') continue;
        out += HTMLEscape::escape(text.substr(from, at - from)) + "<br>";
        // Skips the second half of "\r\n", which would otherwise give two breaks.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        from = at + 1;
    }
    return out + HTMLEscape::escape(text.substr(from));
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would keep finding it.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

DateFormatter& chinaFormatter() {
    // One per thread, because inChina() changes its pattern before use; threads sharing one would
    // need a lock around both steps.
    thread_local DateFormatter formatter(kChinaTimeZone);
    return formatter;
}

std::string inChina(Date date, std::string_view pattern) {
    DateFormatter& formatter = chinaFormatter();
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(date);
}

}  // namespace

int Utils::surnameSection(char32_t firstCharacter) {
    for (const auto& [surname, letter] : kSurnames) {
        if (surname == firstCharacter) return letter - 'a';
    }
    return -1;
}

// The order of the checks decides the section: surname readings first, then the unnamed
// placeholder, which would otherwise be filed under the letter of 未, then the pinyin letter.
// Either letter case gives 0 to 25; anything else goes to kOtherSection.
int Utils::sequeueOfFirstLetter(std::string_view name) {
    if (name.empty()) return kOtherSection;
    std::size_t offset = 0;
    const char32_t first = UnicodeText::nextCodePoint(name, offset);
    if (const int section = surnameSection(first); section >= 0) return section;
    if (name.starts_with(kUnnamed)) return kOtherSection;
    const char letter = PinyinTables::hanziFirstLetter(first);
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return kOtherSection;
}

std::vector<std::string> Utils::makePinYinArrayForString(std::string_view text) {
    return PinyinSearch::tokensOf(text, true);
}

bool Utils::isHasInCapital(std::string_view name, std::string_view key) {
    return PinyinSearch(key).finds(PinyinSearch::Name(name));
}

bool Utils::compareCaseInsense(std::string_view a, std::string_view b) { return CoreUtils::compareCaseInsense(a, b); }

bool Utils::rangeOfToString(std::string_view a, std::string_view b) { return CoreUtils::rangeOfToString(a, b); }

// An empty `b` is refused explicitly, since starts_with() would accept it.
bool Utils::rangeOfToStringFromBegin(std::string_view a, std::string_view b) { return !b.empty() && a.starts_with(b); }

bool Utils::rangeOfToStringArray(const std::vector<std::string>& texts, std::string_view b) {
    return CoreUtils::rangeOfToStringArray(texts, b);
}

std::string Utils::filterMobileNumber(std::string_view text) { return CoreUtils::filterMobileNumber(text); }

bool Utils::isWhitespaceAndNewlines(std::string_view text) { return CoreUtils::isWhitespaceAndNewlines(text); }

bool Utils::IsStringWithAnyText(const std::optional<std::string>& object) { return CoreUtils::IsStringWithAnyText(object); }

// Works on code points, so a multi-byte blank such as U+3000 counts as one character. Line breaks
// are not blanks here, and an empty text gives true.
bool Utils::isWhitespace(std::string_view text) {
    const std::u32string characters = UnicodeText::toCodePoints(text);
    return std::all_of(characters.begin(), characters.end(), [](char32_t c) { return u_isblank(static_cast<UChar32>(c)); });
}

// An empty text gives true here as well, as all_of() finds nothing to object to.
bool Utils::IsSeparatedCharacter(std::string_view text) {
    const std::u32string characters = UnicodeText::toCodePoints(text);
    return std::all_of(characters.begin(), characters.end(), UnicodeText::isWhitespaceOrPunctuation);
}

// Seconds from the date to the start of today in China: 3600 for 23:00 yesterday, zero or negative
// for today and later.
double Utils::timeIntervalWithZeroTodayDate(Date date) {
    return std::chrono::duration<double>(chinaFormatter().startOfDay(dateNow()) - date).count();
}

std::string Utils::getStringWithDate(Date date) {
    const double beforeToday = timeIntervalWithZeroTodayDate(date);
    // Future dates land here too, as their difference is negative.
    if (beforeToday <= 0) return "今天";
    // The bound is inclusive, so yesterday's midnight, exactly 86400 seconds before today's, still
    // counts as yesterday.
    if (beforeToday <= 86400) return "昨天";
    return inChina(date, "yyyy年 MM月dd日");
}

std::string Utils::getStringWithNormalDate(Date date) {
    // Uses the thread's formatter from CoreUtils, not the one above, so the day follows that
    // formatter's time zone.
    DateFormatter& formatter = CoreUtils::threadDateFormatter();
    formatter.setDateFormat("yyyy年 MM月dd日");
    return formatter.stringFromDate(date);
}

std::string Utils::getTimeStringWithDate(Date date) { return inChina(date, "HH:mm:ss"); }

bool Utils::connectedToNetwork() {
    return LinuxNetworkReachability::interfacesReachable(LinuxNetworkReachability::isLoopbackHost(ServiceAddress::host()));
}

std::shared_ptr<UIImage> Utils::getImageWithName(const std::string& name, double width, double height) {
    // Written as a negation so that NaN is refused as well: its comparisons are false, and
    // std::lround() is not reached.
    if (!(width > 0 && height > 0 && Bitmap::fits(std::lround(width), std::lround(height)))) return nullptr;
    GraphicsContext context({width, height}, 1);
    // When no image has the name, the result is an undrawn picture of the requested size, not
    // nullptr.
    if (const auto image = UIImage::imageNamed(name)) context.drawImage(*image, {{0, 0}, {width, height}});
    return UIImage::imageWithBitmap(context.bitmap());
}

std::string Utils::getHtmlString(std::string_view text) {
    // Escaping must come first, or the img tags inserted below would be escaped and shown as text.
    std::string body = escapedHtml(text);
    const std::string suffix = UIScreen::mainScreen().scale() >= 2 ? "@2x.png" : ".png";
    const auto folder = UIImage::imagesFolder();
    for (size_t index = 0; index < std::size(kHtmlFaces); ++index) {
        // Skips absent codes before htmlFacePicture() searches the tables for their number.
        if (body.find(kHtmlFaces[index].code) == std::string::npos) continue;
        const std::string path = (folder / (htmlFacePicture(index) + suffix)).string();
        replaceAll(body, kHtmlFaces[index].code,
                   "<img width='24' height='24' align='absmiddle' src='file://" + PercentEscapes::escapeURL(path) + "'>");
    }
    return std::string(kHtmlHead) + body + std::string(kHtmlTail);
}

}  // namespace quenta
