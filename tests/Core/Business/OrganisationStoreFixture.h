#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizaionManager.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// The organisation store of a signed-in user without a session: its file is filled by the test
// with rows as a download exports them (no codes), then coded by the store.
class OrganisationStoreFixture : public ManualClockTest {
protected:
    static constexpr const char* kMobile = "13900000001";
    static constexpr int64_t kOrg = 7;

    OrganisationStoreFixture();
    ~OrganisationStoreFixture() override;

    static std::shared_ptr<HVOrganizaionManager> store() { return HVOrganizaionManager::getInstance(); }
    // A branch, or a member entry with its member (mobile empty: none), uncoded.
    static void branch(int64_t id, int64_t parent, const std::string& name, int64_t seq = 0);
    static void entry(int64_t id, int64_t parent, int64_t memberId, const std::string& name, const std::string& mobile,
                      int64_t seq = 0);
    // Codes, levels and paths of every row inserted.
    static void code();
    static std::string codeOf(int64_t structId);
    // Waits until the marks and folds queued so far are in the file and the store reads the file.
    static void marksWritten();
};

}  // namespace quenta::test
