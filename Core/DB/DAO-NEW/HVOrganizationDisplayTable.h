#pragma once

#include <span>
#include <string>
#include <string_view>

// The display table of the classic directory screen, `orgDisplayTree`, in the organisation file:
// its creation statements, and the code bounds by which the directory finds a subtree.
namespace quenta::HVOrganizationDisplayTable {

// The table, its index and the three triggers that copy a node's new parent and code to its
// display row and delete the display row of a deleted node; each IF NOT EXISTS.
std::span<const std::string_view> createStatements();

// The visible rows in code order, a page at a time, and their number.
constexpr std::string_view kVisibleRowsPage =
        "SELECT struct_id FROM orgDisplayTree WHERE hidden = 0 ORDER BY code ASC limit ? offset ?";
constexpr std::string_view kVisibleRowsCount = "select count(*) from orgDisplayTree where hidden = 0";

// Every code below a node begins with the node's code and "-": the descendants of the node with
// code C are the codes c with subtreeLow(C) <= c < subtreeHigh(C) in byte order ("C-" and "C.",
// "." following "-"). A range compares exactly, where a LIKE pattern would let "%" and "_" in the
// code match other characters and would match a sibling that merely begins with the same text.
inline std::string subtreeLow(const std::string& code) { return code + "-"; }
inline std::string subtreeHigh(const std::string& code) { return code + "."; }

}  // namespace quenta::HVOrganizationDisplayTable
