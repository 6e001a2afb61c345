#pragma once

#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// The base of the favorite messages: the session identifier and the reply status of
// the newer messages ("stateDesc" is "" when absent); these messages give no result dictionary.
class ProtocolFavoriteBase : public ProtocolBaseEx {};

}  // namespace quenta
