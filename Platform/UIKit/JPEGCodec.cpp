#include "Platform/UIKit/JPEGCodec.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace quenta::JPEGCodec {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the call.
// A truncated stream is only a warning to libjpeg (it pads with grey); it counts as a failure here.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated = false;
};

void exitOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

void noteWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && errors->base.msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

void silence(j_common_ptr) {}

void install(ErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = exitOnError;
    errors.base.emit_message = noteWarning;
    errors.base.output_message = silence;
}

// Decodes into `bitmap`. Kept apart from decode() so that no C++ object is made or changed in the
// frame that libjpeg jumps back to.
bool decodeInto(const Bytes& data, Bitmap& bitmap) {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    install(errors);
    info.err = &errors.base;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!Bitmap::fits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;  // alpha comes out as 255
    jpeg_start_decompress(&info);
    bitmap = Bitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height && !errors.truncated) {
        JSAMPROW row = bitmap.pixel(0, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (!errors.truncated) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !errors.truncated;
}

}  // namespace

Bitmap decode(const Bytes& data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return {};
    Bitmap bitmap;
    if (!decodeInto(data, bitmap)) return {};
    return bitmap;
}

namespace {

// Encodes into a buffer that libjpeg allocates (released by the caller with free()).
bool encodeInto(const Bitmap& bitmap, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors;
    install(errors);
    info.err = &errors.base;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(bitmap.width);
    info.image_height = static_cast<JDIMENSION>(bitmap.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;  // premultiplied colour is the colour over black
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(bitmap.pixel(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Bytes encode(const Bitmap& bitmap, double quality) {
    if (bitmap.empty()) return {};
    const int scaled = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    Bytes encoded;
    if (encodeInto(bitmap, std::max(scaled, 1), &buffer, &size)) encoded.assign(buffer, buffer + size);
    std::free(buffer);
    return encoded;
}

}  // namespace quenta::JPEGCodec
