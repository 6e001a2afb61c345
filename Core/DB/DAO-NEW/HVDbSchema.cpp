#include "Core/DB/DAO-NEW/HVDbSchema.h"

#include <array>

namespace quenta::HVDbSchema {

namespace {
// Each index stands after the table it covers, because SQLite refuses an index on a table that
// does not exist yet. The tables lack `if not exists`, so running the list on a file that already
// has one of them fails at that statement. The single-quoted names in the indexes are columns:
// SQLite reads a string literal there as an identifier. `AUTOINCREMENT` keeps ids from being
// reused: after row 5, the last of `message`, is deleted, the next is 6, while `ad_info`, with a
// plain integer key, could hand out 5 again. The array size must be raised with every added
// statement.
constexpr std::array<std::string_view, 41> kCreateStatements{
        "create table halvo_settings (key text PRIMARY KEY,value text)",
        "create table message_personal (id integer PRIMARY KEY AUTOINCREMENT,address text,group_id integer,date integer,text text,content_type integer,message_type integer,message_category integer,attach_res_id text,attach_name text,flags integer,send_state integer,readed integer,server_id integer,refId integer,mimetype text)",
        "CREATE INDEX if not exists message_personal_address_index ON message_personal('address' ASC)",
        "CREATE TABLE contact (id INTEGER PRIMARY KEY  AUTOINCREMENT ,ab_person_id INTEGER,exchange_time integer,server_id INTEGER,self_card_id INTEGER,user_id INTEGER,is_readed INTEGER, mark INTEGER ,update_time INTEGER)",
        "CREATE TABLE contact_card (id INTEGER PRIMARY KEY  AUTOINCREMENT ,contact_id integer, alias TEXT,type INTEGER,create_time INTEGER,firstname TEXT,first_synch_time INTEGER,head_photo_type INTEGER,is_readed INTEGER,modify_time INTEGER,server_id INTEGER,sex INTEGER,sign TEXT,source INTEGER,surname TEXT,birthday INTEGER,user_id INTEGER,company TEXT,position TEXT,district TEXT,remark TEXT, photo_res_id TEXT ,school TEXT,grade TEXT)",
        "CREATE TABLE contact_way (id INTEGER PRIMARY KEY AUTOINCREMENT,card_id integer,contact_type INTEGER, binding_type INTEGER,reg_type INTEGER, name TEXT, server_id INTEGER,value TEXT)",
        "CREATE INDEX if not exists  contact_index ON contact('id' ASC, 'ab_person_id' ASC, 'server_id' ASC)",
        "CREATE INDEX if not exists  contact_card_index ON contact_card('id' ASC, 'contact_id' ASC, 'alias' ASC)",
        "CREATE INDEX if not exists  contact_way_index ON contact_way('id' ASC, 'card_id' ASC)",
        "CREATE TABLE myself_card (id INTEGER PRIMARY KEY  AUTOINCREMENT , alias TEXT,type INTEGER,birthday INTEGER,firstname TEXT,head_photo_type INTEGER,head_photo_res_id INTEGER,server_id INTEGER,sex INTEGER,sign TEXT,surname TEXT,user_id INTEGER,company TEXT,position TEXT,district TEXT,remark TEXT,mark INTEGER,school TEXT,grade TEXT,head_photo_res TEXT)",
        "CREATE TABLE myself_card_way (id INTEGER PRIMARY KEY AUTOINCREMENT,card_id integer,contact_type INTEGER, binding_type INTEGER,reg_type INTEGER, name TEXT,value TEXT)",
        "CREATE TABLE sys_msg (id INTEGER PRIMARY KEY , create_time INTEGER,type INTEGER, msg TEXT, from_card_id INTEGER , from_card_json_data TEXT,from_alias TEXT,from_code TEXT,to_code TEXT,param_json_data TEXT,param_id INTEGER,update_time INTEGER,mark INTEGER)",
        "CREATE TABLE ad_info(id INTEGER  PRIMARY KEY,title TEXT,content TEXT, photo_res_id TEXT,create_time integer, modify_time integer)",
        "create table message_group (id integer PRIMARY KEY AUTOINCREMENT,type integer,newest_msg integer,unreaded integer,conver_group_id integer, group_dialog_id text,group_type integer,group_name text,group_resource_id text,group_remark_name text, group_create_time integer,group_create_user_id integer,group_create_login_name text,group_create_name text, update_time integer,vip_flag integer,vip_capatity integer, account_type integer, pay_account text, mode integer,maintain_type integer,privacy_flag integer,group_sign text)",
        "CREATE INDEX if not exists  converid_index ON message_group('conver_group_id' ASC, 'update_time' DESC)",
        "create table message (id integer PRIMARY KEY AUTOINCREMENT,address text,group_id integer,date integer,text text,text_html text,content_type integer,message_type integer,message_category integer,attach_res_id text,attach_name text,mimetype text,flags integer,send_state integer,readed integer,server_id integer,refId integer)",
        "CREATE INDEX if not exists  message_groupid_index ON message('group_id' ASC)",
        "create table message_group_member (id integer PRIMARY KEY AUTOINCREMENT,group_id integer , address text , contact_id integer ,name text,sign text,header_res_id text,reg_type integer,status integer,invited_url text,forbid_sms_down integer,title text,sequence integer,loginname text, company text, position text,fax text,email text,telephone text,role_code text)",
        "CREATE INDEX if not exists  groupmember_index ON message_group_member('group_id' ASC, 'loginname' DESC)",
        "create table media (id integer PRIMARY KEY AUTOINCREMENT,address text,group_id integer,date integer,text text,text_html text,content_type integer,message_type integer,message_category integer,attach_res_id text,flags integer,send_state integer,readed integer,server_id integer,mimetype text,attach_name text,attach_type text)",
        "CREATE INDEX if not exists  media_groupid_index ON media('group_id' ASC)",
        "create table activity(id integer PRIMARY KEY AUTOINCREMENT,creatorLoginName text,title text,content text,resourceId text,category integer,qunId integer,overt integer,resultType integer,voteLimit integer,status integer,startTime integer,endTime integer,createTime integer)",
        "CREATE INDEX if not exists  activity_groupid_index ON activity('qunId' ASC)",
        "create table activity_option(id integer PRIMARY KEY,activity_id integer , content text ,resourceId text, number integer)",
        "CREATE INDEX if not exists  activity_option_index ON activity_option('activity_id' ASC)",
        "create table activity_record(id integer PRIMARY KEY,activity_id integer,option_id integer , loginName text ,createTime integer)",
        "CREATE INDEX if not exists  activity_record_index ON activity_record('activity_id' ASC)",
        "create table organization (id integer PRIMARY KEY AUTOINCREMENT,org_id integer UNIQUE,user_id integer,login_name text,name text,contact text,contact_mobile text,email text,homepage text,photo_res_id text,org_info_url text,description text,status integer,create_time integer,modify_time integer)",
        "create table organizationTree (id integer PRIMARY KEY AUTOINCREMENT,struct_id integer UNIQUE,parent_id integer,org_id integer,name text,code text,status inzteger, type integer,member_id integer, seq integer, create_time integer, modify_time integer, level integer, selected integer DEFAULT 0, path text)",
        "create table organizationMember (id integer PRIMARY KEY AUTOINCREMENT,member_id integer UNIQUE,org_id integer,name text,photo_res_id text, company text,position text,mobile text,telephone text,email text,fax text,address text,role_code text,seq integer,status integer,create_time integer,modify_time integer,registered integer)",
        "create table organizationMember_keep (id integer PRIMARY KEY AUTOINCREMENT,member_id integer UNIQUE,org_id integer,name text,photo_res_id text, company text,position text,mobile text,telephone text,email text,fax text,address text,role_code text,seq integer,status integer,create_time integer,modify_time integer,registered integer)",
        "create table organizationAdmin (id integer PRIMARY KEY AUTOINCREMENT,login_name text,name text,photo_res_id  text)",
        "create table audioConference(id integer PRIMARY KEY, conNo text, title text, status integer,type integer, qunId integer, payAccount text, createTime integer, duration integer, elapse integer, memberCount integer, moderatorCount integer, startTime integer , volume integer, locked integer integer, recording integer, waitingMusic integer, autoInvite integer, creatorLoginName text, memberPassword text, moderatorPassword text, accessNumber text, memberDTMF text, moderatorDTMF text)",
        "create table audioConferenceMember(id integer PRIMARY KEY, conId integer, confNo text, name text, phoneNumber text, onlineDuration integer, muteStatus integer, speakDuration integer, moderator integer, invite integer, hangs integer, sound integer, waitingMusic integer, status integer, createTime integer)",
        "create table audioConferenceRecord(id integer PRIMARY KEY, conId integer, conNo text, memberId integer, name text, phoneNumber text, startTime integer, endTime integer, duration integer, durationMinute integer, amount integer)",
        "CREATE INDEX if not exists  organization_index ON organization('org_id' ASC)",
        "CREATE INDEX if not exists  organizationTree_index ON organizationTree('struct_id' ASC, 'parent_id' ASC,'member_id' ASC)",
        "CREATE INDEX if not exists  organizationMember_index ON organizationMember('member_id' ASC)",
        "CREATE INDEX if not exists  organizationMember_mobile_index ON organizationMember('mobile' ASC)",
        "CREATE INDEX if not exists  organizationMember_keep_mobile_index ON organizationMember_keep('mobile' ASC)",
        "CREATE INDEX if not exists  organizationAdmin_index ON organizationAdmin('login_name' ASC)",
};

// One drop for each table created above, in the same order. The order among them is free, because
// no table declares a foreign key. Indexes need no statement of their own, since SQLite removes
// them with their table, which is why this list is shorter than the other. There is no `if
// exists`, so the list expects a file that has all of these tables and fails at the first missing
// one. The array size counts the entries: too small a number does not compile, while too large a
// number compiles and leaves empty statements at the end.
constexpr std::array<std::string_view, 24> kDropStatements{
        "drop table halvo_settings",
        "drop table message_personal",
        "drop table contact",
        "drop table contact_card",
        "drop table contact_way",
        "drop table myself_card",
        "drop table myself_card_way",
        "drop table sys_msg",
        "drop table ad_info",
        "drop table message_group",
        "drop table message",
        "drop table message_group_member",
        "drop table media",
        "drop table activity",
        "drop table activity_option",
        "drop table activity_record",
        "drop table organization",
        "drop table organizationTree",
        "drop table organizationMember",
        "drop table organizationMember_keep",
        "drop table organizationAdmin",
        "drop table audioConference",
        "drop table audioConferenceMember",
        "drop table audioConferenceRecord",
};
}  // namespace

// The span points into a constant array of string literals, so it and its views stay valid for the
// whole run of the program and can be kept without copying. What the statements enforce is little:
// besides the primary keys, only `org_id` in `organization`, `struct_id` in `organizationTree` and
// `member_id` in the two organization member tables are unique. One row per `conver_group_id` in
// `message_group`, or per `server_id` in `media`, is therefore up to the code that writes those
// tables, which has to look for a row before it inserts.
std::span<const std::string_view> createStatements() { return kCreateStatements; }

// Dropping discards every row, so whatever must survive a rebuild has to be copied out before the
// first of these runs. Run to the end on a complete file, they leave none of the tables that the
// create statements would collide with, so the two lists can follow each other. SQLite also
// forgets the `AUTOINCREMENT` counter of a dropped table, so local ids start from 1 again after a
// rebuild, and an id remembered from before may then name a different row. The lifetime of the
// span is that of the program, as for the create list.
std::span<const std::string_view> dropStatements() { return kDropStatements; }

}  // namespace quenta::HVDbSchema
