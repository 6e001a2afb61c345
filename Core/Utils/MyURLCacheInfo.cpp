/*
 * Writes the cache index as property list XML and reads it back. The reader holds a view of the
 * remaining text, and each step either consumes what it recognised from the front or reports
 * failure. Failures pass up through the nested readers, so a malformed index gives no entries at
 * all rather than some of them. An entry that is well formed but has an unsuitable file name is
 * left out alone, and the rest are kept.
 */
#include "Core/Utils/MyURLCacheInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "Core/Utils/UnicodeText.h"

namespace quenta {

namespace {

constexpr std::string_view kFileNameKey = "filename";
constexpr std::string_view kMimeTypeKey = "MIMEType";
constexpr size_t kSha1HexDigits = 40;

// Works character by character, so an ampersand it has written is not escaped again: "a&b" becomes
// "a&amp;b". Quotes may stay as they are because the texts stand between tags, not in attributes.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Replaces the XML entities of character data; nothing for a malformed one.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto amp = text.find('&');
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos) break;
        const auto semicolon = text.find(';', amp);
        if (semicolon == std::string_view::npos) return std::nullopt;
        // In "a&lt;b" the ampersand is at 1 and the semicolon at 4, which leaves the name "lt".
        const std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            // "#x41" drops two characters and reads 41 in base 16, giving 65, the letter A; "#65"
            // drops one and reads base 10.
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars() stops quietly at the first character that is not a digit, so the end is
            // compared too: "#12z" is refused. Zero, surrogates and values beyond the Unicode
            // range are refused as well.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 ||
                code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                return std::nullopt;
            }
            UnicodeText::appendUtf8(out, code);
        } else {
            return std::nullopt;
        }
        text.remove_prefix(semicolon + 1);
    }
    return out;
}

// Reads the small subset of XML that the index uses: elements without attributes (the plist
// element's are skipped), character data, and the prolog, doctype and comments around them.
class PropertyListReader {
public:
    explicit PropertyListReader(std::string_view text) : text_(text) {}

    std::optional<MyURLCacheInfo::Entries> read() {
        skipMarkup();
        // The plist element is optional, but once opened it must also be closed.
        const bool wrapped = open("plist");
        MyURLCacheInfo::Entries entries;
        const bool read = readDictionary([&](std::string key) {
            const auto entry = readEntry();
            if (!entry) return false;
            // Names are joined to the cache folder later, so anything but 40 hex digits, such as a
            // path with "..", is skipped here. A URL that occurs twice keeps its last valid entry.
            if (MyURLCacheInfo::isBodyFileName(entry->filename)) entries[std::move(key)] = *entry;
            return true;
        });
        if (!read || (wrapped && !close("plist"))) return std::nullopt;
        skipMarkup();
        // Text left after the closing tag makes the whole index invalid.
        if (!text_.empty()) return std::nullopt;
        return entries;
    }

private:
    // One entry's dictionary: the strings under "filename" and "MIMEType"; other keys must hold
    // strings too and are ignored.
    std::optional<MyURLCacheInfo::Entry> readEntry() {
        // A dictionary without a "filename" key leaves that field empty, and read() then skips the
        // entry.
        MyURLCacheInfo::Entry entry;
        const bool read = readDictionary([&](std::string key) {
            const auto value = readString();
            if (!value) return false;
            if (key == kFileNameKey) entry.filename = *value;
            if (key == kMimeTypeKey) entry.mimeType = *value;
            return true;
        });
        if (!read) return std::nullopt;
        return entry;
    }

    // <dict> (<key>…</key> value)* </dict>, or <dict/>; `value` reads each value after its key.
    template <class ReadValue>
    bool readDictionary(ReadValue value) {
        skipMarkup();
        if (openEmpty("dict")) return true;
        if (!open("dict")) return false;
        // Each turn consumes a key and its value or returns, so the loop ends; at the end of the
        // text neither tag matches and the result is false.
        while (true) {
            skipMarkup();
            if (close("dict")) return true;
            if (!open("key")) return false;
            auto key = characters();
            if (!key || !close("key") || !value(std::move(*key))) return false;
        }
    }

    std::optional<std::string> readString() {
        skipMarkup();
        if (openEmpty("string")) return std::string();
        if (!open("string")) return std::nullopt;
        auto value = characters();
        if (!value || !close("string")) return std::nullopt;
        return value;
    }

    std::optional<std::string> characters() {
        const auto end = text_.find('<');
        // Character data has to be followed by a tag, so a text cut off in the middle is an error.
        // The "<" itself stays for the next call.
        if (end == std::string_view::npos) return std::nullopt;
        auto value = unescaped(text_.substr(0, end));
        text_.remove_prefix(end);
        return value;
    }

    // "<name>" or, for the plist element, "<name …attributes…>".
    bool open(std::string_view name) { return tag("<", name, ">"); }
    bool openEmpty(std::string_view name) { return tag("<", name, "/>"); }
    bool close(std::string_view name) {
        skipMarkup();
        return tag("</", name, ">");
    }

    // Moves text_ forward only when the whole tag matches, which lets callers try openEmpty()
    // first and open() next on the same text. "<dictionary>" is not taken for "<dict>", because
    // "ionary>" does not start with ">".
    bool tag(std::string_view start, std::string_view name, std::string_view end) {
        if (!text_.starts_with(start) || !text_.substr(start.size()).starts_with(name)) return false;
        std::string_view rest = text_.substr(start.size() + name.size());
        if (name == "plist" && start == "<" && !rest.empty() && rest[0] == ' ') {
            const auto close = rest.find('>');
            if (close == std::string_view::npos) return false;
            // Skips the attributes but leaves the ">" for the check of the tag's end below.
            rest.remove_prefix(close);
        }
        if (!rest.starts_with(end)) return false;
        text_ = rest.substr(end.size());
        return true;
    }

    // White space, "<?…?>", "<!--…-->" and "<!…>".
    void skipMarkup() {
        while (true) {
            const auto first = std::find_if_not(text_.begin(), text_.end(), [](char c) {
                return std::isspace(static_cast<unsigned char>(c));
            });
            text_.remove_prefix(static_cast<size_t>(first - text_.begin()));
            std::string_view terminator;
            if (text_.starts_with("<?")) terminator = "?>";
            else if (text_.starts_with("<!--")) terminator = "-->";
            else if (text_.starts_with("<!")) terminator = ">";
            else return;
            const auto end = text_.find(terminator, 2);
            // Markup that is never terminated swallows the rest of the text.
            text_ = end == std::string_view::npos ? std::string_view{} : text_.substr(end + terminator.size());
        }
    }

    std::string_view text_;
};

}  // namespace

// Upper-case digits are refused, in line with the names that the cache builds from its hashes.
bool MyURLCacheInfo::isBodyFileName(std::string_view name) {
    return name.size() == kSha1HexDigits && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// An empty index still gets its dict element, which the reader accepts as a dictionary with no
// keys.
std::string MyURLCacheInfo::serialize(const Entries& entries) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [url, entry] : entries) {
        out += "\t<key>" + escaped(url) + "</key>\n\t<dict>\n";
        out += "\t\t<key>filename</key>\n\t\t<string>" + escaped(entry.filename) + "</string>\n";
        out += "\t\t<key>MIMEType</key>\n\t\t<string>" + escaped(entry.mimeType) + "</string>\n";
        out += "\t</dict>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

MyURLCacheInfo::Entries MyURLCacheInfo::parse(std::string_view text) {
    // A damaged index and an empty one look the same to the caller, so the cache simply starts
    // without entries.
    return PropertyListReader(text).read().value_or(Entries{});
}

}  // namespace quenta
