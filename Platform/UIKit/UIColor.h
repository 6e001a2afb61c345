#pragma once

#include <array>
#include <cstdint>

namespace quenta {

// A colour as red, green, blue and alpha components from 0 to 1 (alpha not multiplied in).
struct UIColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const UIColor&) const = default;

    static UIColor rgba(double red, double green, double blue, double alpha = 1) { return {red, green, blue, alpha}; }
    // A grey of the given lightness (0 black, 1 white).
    static UIColor white(double level, double alpha = 1) { return {level, level, level, alpha}; }
    static UIColor gray() { return white(0.5); }

    // The colour as 8-bit red, green, blue and alpha with alpha multiplied in, as bitmaps keep it.
    std::array<uint8_t, 4> premultipliedPixel() const {
        const double a = clamp(alpha);
        return {toByte(clamp(red) * a), toByte(clamp(green) * a), toByte(clamp(blue) * a), toByte(a)};
    }

private:
    static double clamp(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }
    static uint8_t toByte(double unit) { return static_cast<uint8_t>(unit * 255 + 0.5); }
};

}  // namespace quenta
