#pragma once

#include <string_view>
#include <vector>

#include <QTextLayout>

#include "Platform/UIKit/LineCutter.h"
#include "Platform/UIKit/UIFont.h"

namespace quenta {

// A paragraph shaped once with the fonts the window draws with, then broken into lines of the
// widths asked for: each line's width is what QtTextMeasurer measures for its characters alone
// (pixels rounded up, then ÷ scale), so a line "fits" as a measured run would. Main thread.
class QtLineCutter final : public LineCutter {
public:
    QtLineCutter(std::string_view text, const UIFont& font, double scale);
    ~QtLineCutter() override;
    QtLineCutter(const QtLineCutter&) = delete;
    QtLineCutter& operator=(const QtLineCutter&) = delete;

    Line next(double available) override;
    void take() override;

private:
    double scale_;
    QTextLayout layout_;
    std::vector<size_t> byteOffsets_;  // the UTF-8 offset of each UTF-16 position, then the size
    QTextLine line_;                   // the line next() laid out, until take()
};

}  // namespace quenta
