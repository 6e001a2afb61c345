// Any bytes after an AMR magic (the first input byte chooses narrow or wide band): reading the
// frames must end, every frame must start with the first frame's header, and handing each frame to
// the codec's decoder must stay within the frame buffer (the address sanitizer watches it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrwb/dec_if.h>

#include "iPhone/UI/Shared/AmrFrameReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quenta::AmrFormat;
    using quenta::AmrFrameReader;
    if (size == 0) return 0;
    const AmrFormat format = data[0] % 2 == 0 ? AmrFormat::narrowBand : AmrFormat::wideBand;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    AmrFrameReader reader(in, format);
    short samples[320];
    void* decoder = format == AmrFormat::narrowBand ? Decoder_Interface_init() : D_IF_init();
    const bool hadHeader = reader.readFirstFrame();
    const uint8_t header = reader.frame()[0];
    size_t frames = 0;
    do {
        if (hadHeader && reader.frame()[0] != header) std::abort();
        if (format == AmrFormat::narrowBand) {
            Decoder_Interface_Decode(decoder, reader.frame().data(), samples, 0);
        } else {
            D_IF_decode(decoder, reader.frame().data(), samples, 0);
        }
        if (++frames > size) std::abort();  // every frame after the first takes at least one byte
    } while (reader.readNextFrame());
    if (format == AmrFormat::narrowBand) {
        Decoder_Interface_exit(decoder);
    } else {
        D_IF_exit(decoder);
    }
    return 0;
}
