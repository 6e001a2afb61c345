#pragma once

#include <cstddef>

namespace quenta {

// One text cut into lines anywhere between characters, each line as wide as the caller asks when
// it comes to it (the first line may start behind other content). Made by
// TextMeasurer::lineCutter; its widths are the measurer's. The text must outlive the cutter.
class LineCutter {
public:
    struct Line {
        enum Kind {
            // The whole rest measures below the width: the line stays open for what follows.
            rest,
            // The characters up to `end` measure below the width and the next would reach it.
            cut,
            // Not even the next character measures below the width: `end` is after it alone.
            tooWide,
        };
        Kind kind = rest;
        // The byte offset after the line's last character.
        size_t end = 0;
        // The measured width of the line's characters (a cut line may leave out the spaces it ends
        // with: they hang at the end of the line).
        double width = 0;
    };

    virtual ~LineCutter() = default;
    // The line from the current position in `available` points; asking again before take() lays
    // the same line out again in another width.
    virtual Line next(double available) = 0;
    // Moves the current position behind the line next() answered last.
    virtual void take() = 0;
};

}  // namespace quenta
