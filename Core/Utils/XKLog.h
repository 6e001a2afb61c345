#pragma once

namespace quenta {

// The logging entry point of the error paths. The system keeps no log: it does nothing.
class XKLog {
public:
    template <class... Arguments>
    static void file(const char* /*sourceFile*/, int /*type*/, const char* /*function*/, int /*lineNumber*/,
                     const char* /*format*/, const Arguments&... /*arguments*/) {}
};

}  // namespace quenta
