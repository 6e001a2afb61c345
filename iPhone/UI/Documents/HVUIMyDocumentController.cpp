#include "iPhone/UI/Documents/HVUIMyDocumentController.h"

namespace quenta {

HVUIMyDocumentController::HVUIMyDocumentController() : StandInViewController("我的文档") {}

}  // namespace quenta
