#include "Platform/Graphics/TextLayout.h"

#include <string>

#include "tests/support/QtScreenTest.h"

namespace quenta::test {
namespace {

using DirectionalIsolationTest = QtScreenTest;

// A name with a right-to-left override in a line of the screens: every character is drawn in the
// order it is written, the name's as the line's, so the name neither reads reversed nor reorders
// what follows it.
TEST_F(DirectionalIsolationTest, OverridesAndEmbeddingsInANameReorderNothingInItsLine) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a closed override", "成员 \u202Eevil.exe\u202C 加入了群 ok"},
        {"an override left open", "成员 \u202Eevil.exe 加入了群 ok"},
        {"an embedding left open", "成员 \u202Bevil.exe 加入了群 ok"},
        {"an isolate of a set direction", "成员 \u2067evil.exe\u2069 加入了群 ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout layout(c.text, UIFont::systemFontOfSize(14), {1000, 100}, UILineBreakMode::tailTruncation, 2);
        const QString units = QString::fromStdString(c.text);
        double previous = -1;
        for (int index = 0; index < units.size(); ++index) {
            if (units[index].category() == QChar::Other_Format) continue;  // drawn as nothing
            const double x = layout.caretPosition(index).x;
            EXPECT_GT(x, previous) << "unit " << index;
            previous = x;
        }
    }
}

}  // namespace
}  // namespace quenta::test
