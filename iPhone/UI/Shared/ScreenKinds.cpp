/*
 * Translates a chooser request into a group mode; a request without its own case, such as
 * plainChoice, gives ordinary.
 */
#include "iPhone/UI/Shared/ScreenKinds.h"

namespace quenta {

GroupMode groupModeFor(ContacterChooseDelegate::RequestType request) {
    switch (request) {
        case ContacterChooseDelegate::createGroup: return GroupMode::onlineOnly;
        case ContacterChooseDelegate::massSend: return GroupMode::massSend;
        default: return GroupMode::ordinary;
    }
}

}  // namespace quenta
