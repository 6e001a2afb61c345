/*
 * Stores settings as text and converts them when they are read. The typed getters all go through
 * getValue and use the default only when it answers none; stored text that does not parse gives 0
 * or false instead. Numbers and booleans share the same skipping of white space and sign.
 */
#include "Core/DB/DAO-NEW/HVSettingsDatabase.h"

#include <cctype>
#include <limits>

#include "Platform/Foundation/NamedException.h"

namespace quenta {

namespace {
// Skips white space and an optional sign; answers whether the number is negative.
bool skipToDigits(const std::string& text, size_t& position) {
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
    const bool negative = position < text.size() && text[position] == '-';
    // Takes one sign at most, so "--5" has no digits after it and reads as 0.
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) ++position;
    return negative;
}

// Negative numbers are built downwards by subtracting digits, so the type's minimum is reached
// without overflow.
int64_t leadingInteger(const std::string& text, int64_t minimum, int64_t maximum) {
    size_t position = 0;
    const bool negative = skipToDigits(text, position);
    const int64_t limit = negative ? minimum : maximum;
    int64_t value = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        const int digit = text[position] - '0';
        // Tested before multiplying, so value never overflows. For a maximum of 2147483647 and
        // value 214748364, digit 7 passes, as (limit - 7) / 10 is 214748364; digit 8 gives
        // 214748363, and the limit is returned.
        if (negative ? value < (limit + digit) / 10 : value > (limit - digit) / 10) return limit;
        value = value * 10 + (negative ? -digit : digit);
    }
    return value;
}
}  // namespace

void HVSettingsDatabase::setVaue(const std::string& value, const std::string& key) const {
    const bool written = updateDatabase([&](SQLiteDatabase& db) {
        // The key is bound first, though the method takes the value first.
        return db.executeUpdate("REPLACE INTO halvo_settings (key,value) VALUES(?,?)", key, value);
    });
    if (!written) throw NamedException("HVSettingDatabase exception", "setvalue " + value + ", key:" + key);
}

std::optional<std::string> HVSettingsDatabase::getValue(const std::string& key) const {
    std::optional<std::string> value;
    queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery("select * from halvo_settings where key=? ", key);
        // A row whose value is NULL counts as not stored, so the getters fall back to their
        // default.
        if (rows.next() && !rows.columnIsNull("value")) value = rows.stringForColumn("value");
    });
    return value;
}

std::string HVSettingsDatabase::getStringValue(const std::string& key, const std::string& defaultValue) const {
    return getValue(key).value_or(defaultValue);
}

bool HVSettingsDatabase::getBoolValue(const std::string& key, bool defaultValue) const {
    const std::optional<std::string> text = getValue(key);
    if (!text) return defaultValue;
    size_t position = 0;
    skipToDigits(*text, position);
    while (position < text->size() && (*text)[position] == '0') ++position;
    // Nothing but zeros, or no text at all, is false: "0", "-000" and "". "007" goes on to '7' and
    // is true.
    if (position == text->size()) return false;
    const char first = (*text)[position];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

int32_t HVSettingsDatabase::getIntegerValue(const std::string& key, int32_t defaultValue) const {
    const std::optional<std::string> text = getValue(key);
    if (!text) return defaultValue;
    // The cast loses nothing, as the result is already held to 32 bits: "3000000000" gives
    // 2147483647.
    return static_cast<int32_t>(
        leadingInteger(*text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t HVSettingsDatabase::getLongValue(const std::string& key, int64_t defaultValue) const {
    const std::optional<std::string> text = getValue(key);
    if (!text) return defaultValue;
    return leadingInteger(*text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

}  // namespace quenta
