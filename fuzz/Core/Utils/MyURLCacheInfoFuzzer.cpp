// Any text as the URL cache's index file: reading must not crash, and whatever it reads back
// names only files inside the cache folder and survives writing and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Core/Utils/MyURLCacheInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = quenta::MyURLCacheInfo::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [url, entry] : entries) {
        if (!quenta::MyURLCacheInfo::isBodyFileName(entry.filename)) std::abort();
    }
    if (quenta::MyURLCacheInfo::parse(quenta::MyURLCacheInfo::serialize(entries)) != entries) std::abort();
    return 0;
}
