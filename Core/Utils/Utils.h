#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Utils/Date.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIImage;

// Names, sections and searches of people lists, and the date texts of the screens in China's
// time zone ("Asia/Shanghai").
class Utils {
public:
    static constexpr int kOtherSection = 26;  // "#"

    // The section of a name: 0-25 for A-Z, 26 for "#". A name beginning with one of the surnames
    // read differently in names (曾 Z, 解 X, 仇 Q, 朴 P, 查 Z, 能 N, 乐 Y, 单 S) files under the
    // surname reading; "未命名…", the empty name and names of no letter file under "#".
    static int sequeueOfFirstLetter(std::string_view name);
    // The section of a surname override for the name's first character, or -1.
    static int surnameSection(char32_t firstCharacter);
    // The lower-case search tokens of a text: runs of other characters, ended by white space,
    // punctuation and Chinese characters, and the pinyin of each Chinese character
    // ("重庆 Li-Ming" gives zhong, qing, li, ming).
    static std::vector<std::string> makePinYinArrayForString(std::string_view text);
    // Whether the key finds the name (PinyinSearch::finds). A list searched on every keystroke
    // keeps a PinyinSearch::Name per name instead, so that no name is tokenised again.
    static bool isHasInCapital(std::string_view name, std::string_view key);

    static bool compareCaseInsense(std::string_view a, std::string_view b);
    static bool rangeOfToString(std::string_view a, std::string_view b);
    // True when a begins with b (false for an empty b).
    static bool rangeOfToStringFromBegin(std::string_view a, std::string_view b);
    static bool rangeOfToStringArray(const std::vector<std::string>& texts, std::string_view b);
    static std::string filterMobileNumber(std::string_view text);
    static bool isWhitespaceAndNewlines(std::string_view text);
    static bool IsStringWithAnyText(const std::optional<std::string>& object);
    // True when every character is a space or a tab-like blank (line breaks are not); the empty
    // text is.
    static bool isWhitespace(std::string_view text);
    // True for a text made only of white space and punctuation (the empty text included).
    static bool IsSeparatedCharacter(std::string_view text);

    // Seconds from the date to today's 00:00:00 in China.
    static double timeIntervalWithZeroTodayDate(Date date);
    // "今天" from today's start on (later times included), "昨天" in the 24 hours before, else
    // "yyyy年 MM月dd日", in China.
    static std::string getStringWithDate(Date date);
    // "yyyy年 MM月dd日" in the device's time zone.
    static std::string getStringWithNormalDate(Date date);
    // "HH:mm:ss" in China.
    static std::string getTimeStringWithDate(Date date);

    // Whether the device is on a network: an interface is up and holds an address (the loopback
    // interface counts only when the configured service is on a loopback address).
    static bool connectedToNetwork();

    // The program's image of that name drawn into a new picture of width × height points; none for
    // a size that is not positive.
    static std::shared_ptr<UIImage> getImageWithName(const std::string& name, double width, double height);
    // The text as an HTML page for a web view: its characters escaped (so a message cannot bring
    // markup), each line break a "<br>", and each face code of the HTML face table drawn as a
    // 24 × 24 picture from the images folder (@2x on a 2x screen).
    static std::string getHtmlString(std::string_view text);
};

}  // namespace quenta
