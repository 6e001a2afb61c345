/*
 * Tests reading a JSON object from a stream of pieces, where the elements of one named list are
 * handed over one by one and the rest is returned as an object. Strings over a given length are
 * replaced by "", and a flag passed with each element tells whether that happened in it.
 * readInPieces() collects these results in a Read, and the tests repeat texts with different piece
 * sizes because the result must not depend on where the text is cut.
 */
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonListReader.h"

namespace quenta {
namespace {

struct Read {
    // Empty when the text could not be read. Elements handed over before the error was met may
    // still be in the list below.
    std::optional<nlohmann::json> object;
    std::vector<nlohmann::json> elements;
    // Runs parallel to elements: the flag at an index belongs to the element at the same index.
    std::vector<bool> emptied;
};

// Reads `text` handed over in pieces of `pieceSize` bytes.
Read readInPieces(const std::string& text, size_t pieceSize, size_t maxStringLength,
                  const JsonListReader::ReadsString& readsString = {}) {
    Read read;
    size_t at = 0;
    read.object = JsonListReader::read(
            [&](std::string& piece) {
                // Returning false tells the reader that the text has ended.
                if (at >= text.size()) return false;
                // The last piece may be shorter, as substr stops at the end. The position then
                // moves by what was really taken.
                piece = text.substr(at, pieceSize);
                at += piece.size();
                return true;
            },
            "list", maxStringLength,
            [&](nlohmann::json element, bool emptied) {
                read.elements.push_back(std::move(element));
                read.emptied.push_back(emptied);
            },
            {}, readsString);
    // With no readsString given, a string over the length marks its element wherever it stands in
    // it.
    return read;
}

// Whatever the pieces, the object and the list read are those of the text, but a string over the
// length, which reads as "" and marks its element (only its element).
TEST(JsonListReaderTest, ElementsComeOneByOneAndOnlyStringsOverTheLengthAreEmptied) {
    struct Case {
        const char* name;
        std::string text;
        nlohmann::json object;                // the object without its list's elements
        std::vector<nlohmann::json> elements;
        std::vector<bool> emptied;
    };
    // The limit itself is still allowed: 8 characters stay and 9 are emptied.
    const std::string atLimit(8, 'a');
    const std::string over(9, 'b');
    // In the escape case the first string is 11 bytes in UTF-8 but stays under the limit of 8, so
    // length is not counted in bytes produced, nor in the longer escaped source. Nine line breaks
    // are nine characters and are emptied. Keys follow the same rule as values, so a long key
    // becomes "". A list of the same name deeper in the object is kept there as ordinary data.
    const Case cases[] = {
        {"members around the list", R"({"a":1,"list":[{"x":"y"},2,"z",[3]],"b":{"list":[4]}})",
         {{"a", 1}, {"list", nlohmann::json::array()}, {"b", {{"list", {4}}}}},
         {{{"x", "y"}}, 2, "z", {3}}, {false, false, false, false}},
        {"a string at the length and one over it",
         R"({"list":[{"t":")" + atLimit + R"("},{"t":")" + over + R"("},")" + over + R"("]})",
         {{"list", nlohmann::json::array()}},
         {{{"t", atLimit}}, {{"t", ""}}, ""}, {false, true, true}},
        {"an escape counts as one character",
         R"({"list":[{"t":"\"\\\/\u00e9\ud83d\ude00ab"},{"t":"\n\n\n\n\n\n\n\n\n"}]})",
         {{"list", nlohmann::json::array()}},
         {{{"t", "\"\\/é😀ab"}}, {{"t", ""}}}, {false, true}},
        {"a long string outside the list marks no element",
         R"({"desc":")" + over + R"(","list":[{"t":"s"}],")" + over + R"(":1})",
         {{"desc", ""}, {"list", nlohmann::json::array()}, {"", 1}},
         {{{"t", "s"}}}, {false}},
        {"a long key in an element", R"({"list":[{")" + over + R"(":1},{"k":2}]})",
         {{"list", nlohmann::json::array()}}, {{{"", 1}}, {{"k", 2}}}, {true, false}},
        {"a lone surrogate reads as U+FFFD", R"({"list":["\ud800x"]})",
         {{"list", nlohmann::json::array()}}, {"\xEF\xBF\xBDx"}, {false}},
        {"whitespace around every token, literals and numbers",
         " \n{ \"a\" :\t[ true , false , null , -1.5e3 , 18446744073709551615 , -7 ] ,\r\"list\" : [ { } , [ ] , 0 ] } \n",
         {{"a", {true, false, nullptr, -1500.0, 18446744073709551615u, -7}}, {"list", nlohmann::json::array()}},
         {nlohmann::json::object(), nlohmann::json::array(), 0}, {false, false, false}},
    };
    for (const auto& testCase : cases) {
        // Pieces of one byte cut through every token, escape and multi-byte character, pieces of
        // three cut at shifting places, and the largest holds the whole text at once.
        for (const size_t pieceSize : {size_t{1}, size_t{3}, size_t{64 * 1024}}) {
            SCOPED_TRACE(std::string(testCase.name) + ", pieces of " + std::to_string(pieceSize));
            const Read read = readInPieces(testCase.text, pieceSize, atLimit.size());
            // The object is dereferenced next, so an unread text must end the test here.
            ASSERT_TRUE(read.object);
            EXPECT_EQ(*read.object, testCase.object);
            EXPECT_EQ(read.elements, testCase.elements);
            EXPECT_EQ(read.emptied, testCase.emptied);
        }
    }
}

// A string over the length marks its element only when the caller reads it, asked with the keys it
// stands under: an array's elements under the array's key, a key over the length as "".
TEST(JsonListReaderTest, AStringOverTheLengthMarksItsElementOnlyWhereTheCallerReadsIt) {
    // Nine letters in quotes, one over the length of 8 used below, ready to be placed as a value
    // or as a key.
    const std::string over = "\"" + std::string(9, 'b') + "\"";
    // Five elements: a long string under "read"; long strings in a nested list and in an object of
    // that list; a long key; a bare long string; and a short "read" beside a long "e".
    const std::string text = R"({"list":[{"read":)" + over + R"(},{"a":{"b":[)" + over + R"(,{"c":)" + over +
                             R"(}]},"d":1,"read":"x"},{)" + over + R"(:{"read":"x"}},)" + over +
                             R"(,{"read":"short","e":)" + over + R"(}]})";
    using Keys = std::vector<std::string>;
    for (const size_t pieceSize : {size_t{1}, size_t{5}, size_t{64 * 1024}}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
        std::vector<Keys> asked;
        const Read read = readInPieces(text, pieceSize, 8, [&](std::span<const std::string> keys) {
            // The keys arrive as a span, which does not own them, so they are copied for the
            // comparison after the read.
            asked.emplace_back(keys.begin(), keys.end());
            // Answers yes for "read" directly in the element, so a "read" further down would not
            // count.
            return keys.size() == 1 && keys[0] == "read";
        });
        ASSERT_TRUE(read.object);
        EXPECT_EQ(read.emptied, (std::vector<bool>{true, false, false, false, false}));
        // Short strings are not asked about. List positions add no key, so the object inside "b"
        // gives "a", "b", "c", and a string that is itself the element has no keys at all.
        EXPECT_EQ(asked, (std::vector<Keys>{{"read"}, {"a", "b"}, {"a", "b", "c"}, {""}, {}, {"e"}}));
        ASSERT_EQ(read.elements.size(), 5u);
        // Being unmarked does not keep the long strings: they read as "" here although the caller
        // said it does not read them.
        EXPECT_EQ(read.elements[1], (nlohmann::json{{"a", {{"b", {"", {{"c", ""}}}}}}, {"d", 1}, {"read", "x"}}));
    }
}

TEST(JsonListReaderTest, TextsThatAreNoObjectOrNestTooDeepReadAsNothing) {
    // 40 lists inside the list's own level are too deep, although the brackets match.
    const std::string deep = R"({"list":[)" + std::string(40, '[') + std::string(40, ']') + "]}";
    // Besides wrong roots and broken punctuation, the texts include an unclosed string far over
    // the length, whose end must be looked for although its characters are dropped, a second value
    // after the object, a number with a leading zero and a number of 1025 digits.
    for (const std::string& text : std::vector<std::string>{"", "[1,2]", "\"list\"", R"({"list":[1,2})", R"({"list":[1]} x)",
                                   R"({"list":[")" + std::string(100, 'a'), deep, R"({"list":[1 2]})", R"({"a":tru})",
                                   R"({"a":1,})", R"({"a" 1})", R"({"list":[1,]})", R"({"list":[1]}{})", R"({"a":01})",
                                   R"({"a":)" + std::string(1025, '1') + "}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        // Pieces of 7 bytes put many of the errors in a later piece than the start of the text.
        EXPECT_FALSE(readInPieces(text, 7, 8).object);
    }
}

}  // namespace
}  // namespace quenta
