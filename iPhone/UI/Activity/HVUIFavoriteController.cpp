#include "iPhone/UI/Activity/HVUIFavoriteController.h"

namespace quenta {

HVUIFavoriteController::HVUIFavoriteController() : StandInViewController("存档消息") {}

}  // namespace quenta
