#include "Platform/UIKit/UIApplication.h"

namespace quenta {

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

}  // namespace quenta
