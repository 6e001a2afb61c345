#include "iPhone/UI/Login/PasswordRule.h"

#include <string_view>

#include "Core/Utils/UnicodeText.h"

namespace quenta {

namespace {

// The 94 password characters: digits, Latin letters and 32 punctuation marks (no space, no ASCII
// double quote or apostrophe; the typographic right quotes instead).
constexpr std::u16string_view kPasswordCharacters =
    u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    u"~!@#$%^&*?()[]{}<>_-+=|.,:;\u201D\u2019`/\\";
static_assert(kPasswordCharacters.size() == 94);

}  // namespace

std::optional<std::string> PasswordRule::check(const std::string& password) {
    if (password.empty()) return "密码不能为空";
    const size_t length = UnicodeText::utf16Length(password);
    if (length < kMinLength || length > kMaxLength) {
        return "密码长度不符合要求，密码的长度最少为6个字符，最长不得超过14个字符。";
    }
    size_t offset = 0;
    while (offset < password.size()) {
        const char32_t codePoint = UnicodeText::nextCodePoint(password, offset);
        // A character outside the basic plane is two units, neither of them in the set.
        const bool inSet = codePoint <= 0xFFFF && kPasswordCharacters.find(static_cast<char16_t>(codePoint)) !=
                                                      std::u16string_view::npos;
        if (!inSet) {
            std::string named;
            UnicodeText::appendUtf8(named, codePoint);
            return "密码中不能含有字符' " + named + " '，请重新设置密码。";
        }
    }
    return std::nullopt;
}

std::optional<std::string> PasswordRule::checkNewPassword(const std::string& password, const std::string& confirmation) {
    if (password.empty()) return "密码不能为空";
    if (confirmation.empty()) return "确认密码不能为空";
    if (password != confirmation) return "两次输入的密码不一致";
    return check(password);
}

}  // namespace quenta
