/*
 * Converts between rows of the organisation tables and their model objects. The readers fetch
 * values by column name from the row the result set stands on and do not advance it, so the caller
 * steps through the rows. The writers bind values by position to an insert statement the caller
 * supplies, so the statement's placeholders must follow the argument order here. Reading and
 * writing are not mirror images: some fields pass in one direction only.
 */
#include "Core/DB/DAO-NEW/HVOrganizationRows.h"

#include "Core/DB/DAO-NEW/HVRowValues.h"

namespace quenta::HVOrganizationRows {

using HVRowValues::number;
using HVRowValues::number32;
using HVRowValues::text;

// Some columns go by other names in the model: contact_mobile fills contactWay and org_info_url
// fills orgInfoResId. userID and description are not filled from the row, although
// writeOrganization binds both.
std::shared_ptr<HVModelOrganizaion> readOrganization(const SQLiteResultSet& rows) {
    auto organization = std::make_shared<HVModelOrganizaion>();
    organization->orgID = number(rows, "org_id");
    organization->name = text(rows, "name");
    organization->loginName = text(rows, "login_name");
    organization->contact = text(rows, "contact");
    organization->contactWay = text(rows, "contact_mobile");
    organization->email = text(rows, "email");
    organization->homepage = text(rows, "homepage");
    organization->photoResId = text(rows, "photo_res_id");
    organization->orgInfoResId = text(rows, "org_info_url");
    organization->status = number32(rows, "status");
    organization->createTime = number(rows, "create_time");
    organization->modifyTime = number(rows, "modify_time");
    return organization;
}

// Also reads code, selected, level and path, which writeStruct does not bind, so writing a node
// back through it does not carry them over.
std::shared_ptr<HVModelOrganizationStruct> readStruct(const SQLiteResultSet& rows) {
    auto node = std::make_shared<HVModelOrganizationStruct>();
    node->structID = number(rows, "struct_id");
    node->orgID = number(rows, "org_id");
    node->name = text(rows, "name");
    node->parentID = number(rows, "parent_id");
    node->code = text(rows, "code");
    node->status = number32(rows, "status");
    node->type = number32(rows, "type");
    node->orgMemberID = number(rows, "member_id");
    node->createTime = number(rows, "create_time");
    node->modifyTime = number(rows, "modify_time");
    node->seq = number32(rows, "seq");
    // Reduces the stored value to exactly 1 or 0.
    node->selected = rows.boolForColumn("selected") ? 1 : 0;
    node->level = number32(rows, "level");
    node->path = text(rows, "path");
    return node;
}

std::shared_ptr<HVModelOrganizationMember> readMember(const SQLiteResultSet& rows) {
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->setMemberID(number(rows, "member_id"));
    member->setOrgID(number(rows, "org_id"));
    member->setName(text(rows, "name"));
    member->setPhotoResId(text(rows, "photo_res_id"));
    member->setCompany(text(rows, "company"));
    member->setPosition(text(rows, "position"));
    member->setMobile(text(rows, "mobile"));
    member->setTelephone(text(rows, "telephone"));
    member->setEmail(text(rows, "email"));
    member->setFax(text(rows, "fax"));
    member->setAddress(text(rows, "address"));
    member->setRoleCode(text(rows, "role_code"));
    member->setSeq(number32(rows, "seq"));
    member->setStatus(number32(rows, "status"));
    member->setCreateTime(number(rows, "create_time"));
    member->setModifyTime(number(rows, "modify_time"));
    member->setRegistered(number32(rows, "registered"));
    return member;
}

// Needs just these three columns, so a narrower query is enough here than for the other readers.
std::shared_ptr<HVModelOrgAdmin> readAdmin(const SQLiteResultSet& rows) {
    auto admin = std::make_shared<HVModelOrgAdmin>();
    admin->name = text(rows, "name");
    admin->loginName = text(rows, "login_name");
    admin->photoResId = text(rows, "photo_res_id");
    return admin;
}

// Binds 14 values. loginName comes before name, and both are text, so a statement listing them the
// other way round would still run but store them swapped.
bool writeOrganization(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizaion& o) {
    return db.executeUpdate(insert, o.orgID, o.userID, o.loginName, o.name, o.contact, o.contactWay, o.email,
                            o.homepage, o.photoResId, o.orgInfoResId, o.description, o.status, o.createTime,
                            o.modifyTime);
}

// Binds 10 values, with parentID ahead of orgID and status ahead of type; these neighbours are
// numbers, so a changed order would go unnoticed by SQLite.
bool writeStruct(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizationStruct& n) {
    return db.executeUpdate(insert, n.structID, n.parentID, n.orgID, n.name, n.status, n.type, n.orgMemberID, n.seq,
                            n.createTime, n.modifyTime);
}

// Binds 17 values, from memberID to registered. A column added to the insert needs its value at
// the same position here, and the model and readMember must learn of it too if it is to be read
// back.
bool writeMember(SQLiteDatabase& db, std::string_view insert, const HVModelOrganizationMember& m) {
    return db.executeUpdate(insert, m.memberID(), m.orgID(), m.name(), m.photoResId(), m.company(), m.position(),
                            m.mobile(), m.telephone(), m.email(), m.fax(), m.address(), m.roleCode(), m.seq(),
                            m.status(), m.createTime(), m.modifyTime(), m.registered());
}

}  // namespace quenta::HVOrganizationRows
