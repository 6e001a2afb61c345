/*
 * Guards calls that must stay on the main thread; the test exists only under the macro, hence the
 * possibly unused parameter.
 */
#include "Platform/UIKit/MainThreadCheck.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

void requireMainThread([[maybe_unused]] const char* call) {
#ifdef QUENTA_MAIN_THREAD_CHECKS
    if (RunLoop::isMainThread()) return;
    std::fprintf(stderr, "%s called off the main thread\n", call);
    std::abort();
#endif
}

}  // namespace quenta
