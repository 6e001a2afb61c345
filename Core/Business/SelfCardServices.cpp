/*
 * Forwards both own-card calls to the single shared HVSyncSelfCardRequest, so this class keeps no
 * state.
 */
#include "Core/Business/SelfCardServices.h"

#include "Core/Business/HVSyncSelfCardRequest.h"

namespace quenta {

void SelfCardServices::syncMySelfCardReq() { HVSyncSelfCardRequest::getInstance()->syncMySelfCardReq(); }

void SelfCardServices::syncCardHeaderReq() { HVSyncSelfCardRequest::getInstance()->syncCardHeaderReq(); }

}  // namespace quenta
