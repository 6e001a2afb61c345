#include "iPhone/UI/Login/HVLogin.h"

namespace quenta {

HVLogin::HVLogin(const std::string& mobile) : StandInViewController("登录") { record("mobile", mobile); }

}  // namespace quenta
