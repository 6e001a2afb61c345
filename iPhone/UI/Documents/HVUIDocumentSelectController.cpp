#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"

namespace quenta {

HVUIDocumentSelectController::HVUIDocumentSelectController() : StandInViewController("HVUIDocumentSelectController") {}

}  // namespace quenta
