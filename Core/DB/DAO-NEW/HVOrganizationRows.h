#pragma once

#include <memory>
#include <string_view>

#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "Platform/SQLite/SQLiteDatabase.h"

// The rows of the organisation file and the records they become: how a row of `organization`,
// `organizationTree`, `organizationMember` (and its kept copy) or `organizationAdmin` is read, and
// the one column order in which a record is written into those tables and their download copies.
namespace quenta::HVOrganizationRows {

std::shared_ptr<HVModelOrganizaion> readOrganization(const SQLiteResultSet& rows);
// A tree row with its `path`; `unfold`, `memberCount` and `orgMember` are left for the caller.
std::shared_ptr<HVModelOrganizationStruct> readStruct(const SQLiteResultSet& rows);
std::shared_ptr<HVModelOrganizationMember> readMember(const SQLiteResultSet& rows);
std::shared_ptr<HVModelOrgAdmin> readAdmin(const SQLiteResultSet& rows);

// Inserts into `organization` or `organization_tmp`: org_id, user_id, login_name, name, contact,
// contact_mobile, email, homepage, photo_res_id, org_info_url, description, status, create_time,
// modify_time.
constexpr std::string_view kInsertOrganization =
        "insert into organization(org_id, user_id, login_name, name, contact, contact_mobile, email, homepage, "
        "photo_res_id, org_info_url, description, status, create_time, modify_time) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
constexpr std::string_view kInsertOrganizationDownload =
        "insert into organization_tmp(org_id, user_id, login_name, name, contact, contact_mobile, email, homepage, "
        "photo_res_id, org_info_url, description, status, create_time, modify_time) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
bool writeOrganization(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizaion& organization);

// Inserts into `organizationTree`: struct_id, parent_id, org_id, name, status, type, member_id, seq,
// create_time, modify_time.
constexpr std::string_view kInsertStruct =
        "insert into organizationTree(struct_id, parent_id, org_id, name, status, type, member_id, seq, "
        "create_time, modify_time) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
bool writeStruct(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizationStruct& node);

// Inserts (or replaces) into `organizationMember`, `organizationMember_tmp` or
// `organizationMember_keep`: the 17 columns of a member card.
constexpr std::string_view kInsertMember =
        "insert into organizationMember(member_id, org_id, name, photo_res_id,company, position, mobile, "
        "telephone, email, fax, address, role_code, seq , status, create_time, modify_time,registered) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
constexpr std::string_view kReplaceMember =
        "REPLACE into organizationMember(member_id, org_id, name, photo_res_id,company, position, mobile, "
        "telephone, email, fax, address, role_code, seq , status, create_time, modify_time,registered) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
constexpr std::string_view kInsertMemberDownload =
        "insert into organizationMember_tmp(member_id, org_id, name, photo_res_id,company, position, mobile, "
        "telephone, email, fax, address, role_code, seq , status, create_time, modify_time,registered) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
constexpr std::string_view kInsertKeptMember =
        "insert into organizationMember_keep(member_id, org_id, name, photo_res_id,company, position, mobile, "
        "telephone, email, fax, address, role_code, seq , status, create_time, modify_time,registered) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?)";
bool writeMember(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizationMember& member);

}  // namespace quenta::HVOrganizationRows
