#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quenta {

// The index of the URL response cache: absolute URL text → the file holding the body (named by
// the SHA-1 of the body, 40 lower-case hexadecimal digits) and the response's MIME type. On disk it
// is the XML property list "CacheInfo.plist": a dictionary from URL to a dictionary with the
// strings "filename" and "MIMEType".
class MyURLCacheInfo {
public:
    struct Entry {
        std::string filename;
        std::string mimeType;
        bool operator==(const Entry&) const = default;
    };
    using Entries = std::map<std::string, Entry>;

    static constexpr const char* kFileName = "CacheInfo.plist";

    static std::string serialize(const Entries& entries);
    // Reads a serialized index back. Text that is not such a property list reads as empty; an
    // entry without a file name of the body-file form is dropped, so no entry names a file
    // outside the cache folder.
    static Entries parse(std::string_view text);
    static bool isBodyFileName(std::string_view name);
};

}  // namespace quenta
