#pragma once

#include <string>

#include "tools/quenta-cli/SyncSteps.h"

// The organisation directory in quenta-cli.
namespace quenta::cli {

// Watches the directory download that the start-up synchronisation starts: done once the stored
// directory is up to date, failed when the download ended without it; a download that starts
// again (after a lost connection) is followed anew.
class OrganisationDownloadWatch {
public:
    OrganisationDownloadWatch();
    ~OrganisationDownloadWatch();
    OrganisationDownloadWatch(const OrganisationDownloadWatch&) = delete;
    OrganisationDownloadWatch& operator=(const OrganisationDownloadWatch&) = delete;
    const StepEnd& end() const { return end_; }

private:
    StepEnd end_;
};

// "organisation members <count>" of the signed-in user's directory; nothing when its store is
// not open.
void printOrganisation();

// `org --mobile M --search KEY`: the first 20 members of M's stored directory that the key finds,
// as "<name>\t<mobile>\t<branch path>", without signing in. Exits 2 for a mobile that cannot name
// a folder or a user without a stored directory, 4 when the stored directory cannot be opened.
int runOrganisationSearch(const std::string& mobile, const std::string& key);

}  // namespace quenta::cli
