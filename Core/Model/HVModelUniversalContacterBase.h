#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quenta {

// The common face of every record that describes a reachable person (contact, card, contact way,
// group member, organisation member, conference participant), so choosers and member lists can
// show and convert any of them alike. In the base every getter answers nothing and every setter
// does nothing; each record overrides what its own fields can answer.
class HVModelUniversalContacterBase {
public:
    using Text = std::optional<std::string>;
    using Number = std::optional<int64_t>;

    virtual ~HVModelUniversalContacterBase() = default;

    virtual Text name() const { return {}; }
    virtual Text value() const { return {}; }
    virtual Text photoResId() const { return {}; }
    virtual Text sign() const { return {}; }
    virtual Text company() const { return {}; }
    virtual Text position() const { return {}; }
    virtual Text address() const { return {}; }
    virtual Text telephone() const { return {}; }
    virtual Text email() const { return {}; }
    virtual Text fax() const { return {}; }
    virtual Number regType() const { return {}; }
    virtual Text roleCode() const { return {}; }
    virtual Number status() const { return {}; }
    virtual Number sequence() const { return {}; }
    virtual Number createTime() const { return {}; }
    virtual Number modifyTime() const { return {}; }

    virtual void setName(Text) {}
    virtual void setValue(Text) {}
    virtual void setPhotoResId(Text) {}
    virtual void setSign(Text) {}
    virtual void setCompany(Text) {}
    virtual void setPosition(Text) {}
    virtual void setAddress(Text) {}
    virtual void setTelephone(Text) {}
    virtual void setEmail(Text) {}
    virtual void setFax(Text) {}
    virtual void setRegType(Number) {}
    virtual void setRoleCode(Text) {}
    virtual void setStatus(Number) {}
    virtual void setSequence(Number) {}
    virtual void setCreateTime(Number) {}
    virtual void setModifyTime(Number) {}

protected:
    HVModelUniversalContacterBase() = default;
    HVModelUniversalContacterBase(const HVModelUniversalContacterBase&) = default;
    HVModelUniversalContacterBase& operator=(const HVModelUniversalContacterBase&) = default;
};

}  // namespace quenta
