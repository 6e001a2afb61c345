#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/SQLite/SQLiteDatabase.h"

namespace quenta {

// The tree rows of one download, written into `organizationTree_tmp` (shaped as the live tree)
// with the code, level and path that the store derives (see HVOrganizaionManager) as their pages
// arrive, so that each row is written once. A row whose parent is the root or a downloaded branch
// placed before it is placed at once; any other waits for the export (placeWaiting), which looks
// its parent up among the downloaded branches, then the other downloaded rows, then the live rows
// that stay. A missing parent, or a parent met again on the way up, gives codes that begin with "-".
// Used by one download on the file's write queue.
class HVOrganizationDownloadedTree {
public:
    static constexpr const char* kTable = "organizationTree_tmp";

    // A node as a parent: its link, sequence and name, and what the live tree holds for it.
    struct Node {
        int64_t parent = 0;
        int64_t seq = 0;
        std::string name;
        std::string storedCode;
        int64_t storedLevel = 0;
        std::string storedPath;
    };
    struct Place {
        std::string code;
        int64_t level = 0;
        std::string path;
    };

    // Writes one row; false when it is not written (its id is already there: the first stays).
    bool write(SQLiteDatabase& db, const HVModelOrganizationStruct& node);
    // Places the rows that waited, in the order they came. `replaced` is a JSON array of the
    // organisations whose live rows go: those are no parents. False when a row cannot be written.
    bool placeWaiting(SQLiteDatabase& db, const std::string& replaced);

private:
    struct Row {
        int64_t id = 0;
        int64_t parent = 0;
        int64_t type = 0;
        int64_t seq = 0;
        std::string name;
    };

    std::unordered_map<int64_t, Node> branches_;  // every branch written
    std::unordered_map<int64_t, Place> places_;   // the branches placed, as parents
    std::vector<Row> waiting_;
};

}  // namespace quenta
