/*
 * Splits names into lower-case search tokens and formats a time as a local calendar date. The
 * tokenizer walks the text by code points, gathers ordinary characters into a run, and closes it
 * at a separator or at a character that FilterUtils counts as Chinese.
 */
#pragma once
// TEMPORARY until the utilities branch lands: stand-ins with the same names and behaviour.
#include <string>
#include <vector>
#include "Core/Utils/ChineseToPinyin.h"
#include "Core/Utils/UnicodeText.h"
namespace quenta {
struct FilterUtils {
    static bool isChineseString(const std::string& text) {
        // A three-byte character passes (3 >= 1 + 2), a two-byte one does not (2 < 1 + 2). The
        // surplus adds up in longer texts, so the answer fits single characters.
        return text.size() >= UnicodeText::utf16Length(text) + 2;
    }
};
struct Utils {
    static std::vector<std::string> makePinYinArrayForString(const std::string& text) {
        std::vector<std::string> tokens;
        std::string run;
        auto flush = [&] { if (!run.empty()) tokens.push_back(UnicodeText::lowercased(run)); run.clear(); };
        for (size_t offset = 0; offset < text.size();) {
            const size_t start = offset;
            const char32_t c = UnicodeText::nextCodePoint(text, offset);
            const std::string ch = text.substr(start, offset - start);
            if (c == ' ' || c == '-' || c == '.' || c == ',') { flush(); continue; }
            if (FilterUtils::isChineseString(ch)) {
                flush();
                const std::string pinyin = ChineseToPinyin::pinyinFromChiniseString(ch);
                // A character without pinyin adds no token but has still ended the run.
                if (!pinyin.empty()) tokens.push_back(UnicodeText::lowercased(pinyin));
                continue;
            }
            run += ch;
        }
        flush();
        return tokens;
    }
};
}  // namespace quenta
#include <ctime>
namespace quenta {
inline std::string normalDateText(int64_t milliseconds) {
    // The day shown follows the time zone of the process.
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y年 %m月%d日", &local);
    return text;
}
}  // namespace quenta
