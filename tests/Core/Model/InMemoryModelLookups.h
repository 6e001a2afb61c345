#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelLookups.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// In-memory answers for the look-ups of records, with a count of the questions asked.
class InMemoryModelLookups : public HVModelLookups {
public:
    std::map<int64_t, std::vector<std::shared_ptr<HVModelMessageGroupMember>>> groupMembers;
    std::map<int64_t, std::vector<std::shared_ptr<HVModelAudioConferenceMember>>> conferenceMembers;
    std::map<std::string, std::shared_ptr<HVModelContact>> contacts;
    int questions = 0;

    std::vector<std::shared_ptr<HVModelMessageGroupMember>> getMembersByGroupID(int64_t groupId) override {
        ++questions;
        return groupMembers[groupId];
    }
    std::shared_ptr<HVModelContact> getContactByMobile(const std::string& mobile) override {
        ++questions;
        return contacts[mobile];
    }
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> getConferenceMembersbyConId(int64_t conId) override {
        ++questions;
        return conferenceMembers[conId];
    }
};

// Installs fresh in-memory look-ups for the test and removes them after it; the settings (the login
// mobile number among them) are the test's own.
class ModelLookupsTest : public ManualClockTest {
protected:
    ModelLookupsTest() { HVModelLookups::install(lookups); }
    ~ModelLookupsTest() override { HVModelLookups::install(nullptr); }

    std::shared_ptr<InMemoryModelLookups> lookups = std::make_shared<InMemoryModelLookups>();
};

}  // namespace quenta::test
