// Any bytes as a multimedia-message body: reading it must not crash or read past the end; a
// picture found is part of the input; and a body packed from what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Core/Business/HVMms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quenta::ByteView body(data, size);
    const quenta::HVMms::Contents contents = quenta::HVMms::unpackBody(body);
    if (contents.picture && contents.picture->size() > size) std::abort();
    if (!contents.picture) return 0;
    const auto packed = quenta::HVMms::packBody(*contents.picture, contents.msgText);
    if (!packed) std::abort();
    const quenta::HVMms::Contents again = quenta::HVMms::unpackBody(*packed);
    if (again.picture != contents.picture || again.msgText != contents.msgText) std::abort();
    return 0;
}
