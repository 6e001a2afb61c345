/*
 * Converts bytes to Base64 text and back. Both directions rest on kAlphabet: encode() looks
 * symbols up in it, and decode() uses kValues, its inverse built at compile time. encode() takes
 * three bytes at a time and pads the rest, while decode() collects six bits a symbol and gives out
 * a byte whenever it has eight.
 */
#include "Platform/Foundation/Base64.h"

#include <array>

namespace quenta::Base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> table{};
    // Characters outside the alphabet keep -1, which decode() tests for.
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kValues = makeTable();

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }
}  // namespace

std::string encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left gives two symbols: "M" (77) gives the values 19 and 16, so "TQ==".
    if (i + 1 == size) {
        const uint32_t n = data[i] << 16;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == size) {
        const uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bits = 0;
    size_t symbols = 0, padding = 0;
    for (const char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t value = kValues[static_cast<uint8_t>(c)];
        if (value < 0 || padding > 0) return std::nullopt;  // foreign character, or data after padding
        // Only the lowest `bits` bits still matter; older ones are shifted out at the top.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((accumulator >> bits) & 0xff));
        }
    }
    // A single symbol over holds six bits, too few for a byte. "TQ" and "TQ==" pass, but "TQ="
    // fails since its three characters do not fill a group of four.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0)) return std::nullopt;
    return out;
}

}  // namespace quenta::Base64
