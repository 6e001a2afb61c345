#pragma once

#include <string>

// The organisation directory in quenta-cli.
namespace quenta::cli {

// Watches the directory download that the start-up synchronisation starts.
class OrganisationDownloadWatch {
public:
    OrganisationDownloadWatch();
    ~OrganisationDownloadWatch();
    OrganisationDownloadWatch(const OrganisationDownloadWatch&) = delete;
    OrganisationDownloadWatch& operator=(const OrganisationDownloadWatch&) = delete;
    bool done() const { return done_; }

private:
    bool done_ = false;
};

// "organisation members <count>" of the signed-in user's directory.
void printOrganisation();

// `org --mobile M --search KEY`: the first 20 members of M's stored directory that the key finds,
// as "<name>\t<mobile>\t<branch path>", without signing in. Exits 2 for a mobile that cannot name
// a folder or a user without a stored directory.
int runOrganisationSearch(const std::string& mobile, const std::string& key);

}  // namespace quenta::cli
