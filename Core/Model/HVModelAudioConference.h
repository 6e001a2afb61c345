#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// A telephone conference that the service runs, with its settings and participants. Copying
// shares the participant objects (in a list of its own).
class HVModelAudioConference {
public:
    Number conId;          // "id"
    Text conNo;            // number on the telephone bridge
    Text title;
    Number status;         // 0 not started, 1 running, 2 ended, 3 paused
    Number type;           // 0 at once, 1 reserved for `startTime`
    Number qunId;          // the group of the conference
    Text payAccount;       // "Org-" and an organisation id, or a mobile
    Number createTime;
    Number duration;
    Number elapse;         // seconds running
    Number memberCount;
    Number moderatorCount;
    Number startTime;
    Number volume;
    Number locked;
    Number recording;
    Number waitingMusic;
    Number autoInvite;
    Text creatorLoginName;
    Text memberPassword;
    Text moderatorPassword;
    Text accessNumber;     // dial-in number of the bridge
    // The participants; unset until a body is read or a list is given.
    std::optional<std::vector<std::shared_ptr<HVModelAudioConferenceMember>>> conMemberList;
    Text memberDTMF;
    Text moderatorDTMF;

    // Participants in the conference (status 3), counted over `conMemberList` when it is set,
    // else over the stored participants of `conId`.
    int numOfOnlineMember() const;

    // Every key whose field is set, and "conMemberList" always.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is; the participants from "conMemberList"
    // (an empty list when missing). An argument that is not a JSON object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    // The same conference: equal `conId`s (absent ids equal nothing).
    bool isEqual(const HVModelAudioConference& other) const;
};

}  // namespace quenta
