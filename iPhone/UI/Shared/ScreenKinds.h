#pragma once

#include <cstdint>

#include "Core/Model/RecordTypes.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {

// The kinds the screens of one area ask another area's screens for, named once for both sides.

// A message group named to another area's screens: its id as the group's record holds it
// (`msgGroupID`), absent where a list belongs to no group.
using GroupId = Number;

// What a new group is for, as its creation screen sends it to the service.
enum class GroupMode : int { ordinary = 0, massSend = 2, onlineOnly = 3 };
// The group made from the contact chooser's answer to `request`: a group reached online only for
// "create a group", a mass-send list for "mass send", else an ordinary group.
GroupMode groupModeFor(ContacterChooseDelegate::RequestType request);

// Which conferences a conference list shows.
enum class ConferenceListKind : int { inProgressOfGroup = 0, allOfGroup = 1, own = 2 };

// What an activity composer starts.
enum class ActivityType : int32_t { notice = 1, signUp = 2, vote = 3 };

}  // namespace quenta
