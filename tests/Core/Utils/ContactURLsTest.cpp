/*
 * Checks that ContactURLs builds a mailto or dial link from a plain address or number and gives
 * nullopt for the malformed ones tried here.
 */
#include <gtest/gtest.h>

#include "Core/Utils/ContactURLs.h"

namespace quenta {
namespace {

TEST(ContactURLsTest, MailtoOnlyForAPlainAddressWithEachPartEscaped) {
    // The plus sign becomes %2B and non-ASCII text its UTF-8 bytes, such as %E5%BC%A0 for 张, while
    // the single @ stays as it is.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"li.lei@example.com", "mailto:li.lei@example.com"},
        {"a+b@mail.example.cn", "mailto:a%2Bb@mail.example.cn"},
        {"张三@例子.中国", "mailto:%E5%BC%A0%E4%B8%89@%E4%BE%8B%E5%AD%90.%E4%B8%AD%E5%9B%BD"},
        {"a@b.com?subject=hi", std::nullopt},
        {"a@b.com&cc=boss@b.com", std::nullopt},
        {"a@b.com#x", std::nullopt},
        {"a%40b@c.com", std::nullopt},
        {"a b@c.com", std::nullopt},
        {"a@b@c.com", std::nullopt},
        {"a,b@c.com", std::nullopt},
        {"a@b.com\nbcc:x@y.z", std::nullopt},
        {"@b.com", std::nullopt},
        {"a@", std::nullopt},
        {"a@.com", std::nullopt},
        {"nobody", std::nullopt},
    };
    for (const auto& [address, url] : cases) EXPECT_EQ(ContactURLs::mailtoURL(address), url) << address;
}

TEST(ContactURLsTest, DialOnlyDigitsWithAnOptionalPlus) {
    EXPECT_EQ(ContactURLs::dialURL("tel:", "+86 (138) 0013-8000"), "tel:+8613800138000");
    // Spaces, brackets and hyphens are dropped, but these characters refuse the whole number, as
    // do a plus after the first digit and full-width digits, which are not ASCII.
    for (const char* number : {"138*21", "138#", "138,2", "138;p", "1+38", "+", "", "１３８"}) {
        EXPECT_EQ(ContactURLs::dialURL("tel:", number), std::nullopt) << number;
    }
}

}  // namespace
}  // namespace quenta
