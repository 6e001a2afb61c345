/*
 * Moves the session between its four states and tells observers about it. Each update changes the
 * fields under fieldsMutex_ in an inner block and notifies only after that block has released the
 * mutex. Sign-in, logout and success are posted at once, while the three failure paths go through
 * announceErrorLater(), which waits half a second on the main loop and posts only if the error
 * still stands.
 */
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"

// The session status of HVSettings: 2 signed in, 1 signing in, 0 offline, -1 network unavailable.
namespace quenta {

namespace {
constexpr auto kErrorAnnouncementDelay = std::chrono::milliseconds(500);
constexpr const char* kNetworkErrorDesc = "当前网络不可用";
constexpr const char* kNetworkErrorHint = "请检查手机的3G网络或Wifi网络设置";
}  // namespace

// The caller must hold fieldsMutex_. A null errorDesc leaves lastErrorDesc_ as it was, so the last
// error text survives a later sign-in or logout.
void HVSettings::setStatusLocked(int32_t status, const char* desc, const char* errorDesc) {
    sysStatus_ = status;
    sysDesc_ = desc;
    if (errorDesc) lastErrorDesc_ = errorDesc;
}

void HVSettings::postStatus() { HVNotificationCenter::postNotificationName(kSysStatusNotification); }

void HVSettings::updateSysStatusLoginSuccess() {
    {
        std::lock_guard lock(fieldsMutex_);
        setStatusLocked(kStatusOnline, "在线");
    }
    postStatus();
}

void HVSettings::updateSysStatusLogout() {
    {
        std::lock_guard lock(fieldsMutex_);
        setStatusLocked(kStatusOffline, "离线");
    }
    postStatus();
}

void HVSettings::updateStatusWithLogining() {
    {
        std::lock_guard lock(fieldsMutex_);
        // Starts the grace period that updateStatusWithClosedSocket() measures.
        lastLoginMillis_ = Clock::current()->wallMillis();
        setStatusLocked(kStatusLogining, "登录中", "正在连接微服务器,请耐心等待...");
    }
    postStatus();
}

void HVSettings::updateStatusWithLoginError() {
    {
        std::lock_guard lock(fieldsMutex_);
        setStatusLocked(kStatusNetworkError, kNetworkErrorDesc, kNetworkErrorHint);
    }
    announceErrorLater();
}

void HVSettings::updateStatusWithConnectionFailure(const std::string& desc) {
    {
        std::lock_guard lock(fieldsMutex_);
        // The same text serves as the status description and as the last error.
        setStatusLocked(kStatusNetworkError, desc.c_str(), desc.c_str());
    }
    announceErrorLater();
}

void HVSettings::updateStatusWithClosedSocket() {
    {
        std::lock_guard lock(fieldsMutex_);
        // A socket that closes after logout is expected: the status stays offline and nothing is
        // announced.
        if (sysStatus_ == kStatusOffline) return;
        const int64_t sinceLogin = Clock::current()->wallMillis() - lastLoginMillis_;
        // Within kLoginGraceMillis of the start of a sign-in, a closed socket does not count as
        // its failure.
        if (sysStatus_ == kStatusLogining && sinceLogin < kLoginGraceMillis) return;
        setStatusLocked(kStatusNetworkError, kNetworkErrorDesc, kNetworkErrorHint);
    }
    announceErrorLater();
}

void HVSettings::announceErrorLater() {
    // On the main loop whatever thread changed the status: background queues have no run loop.
    // An object that reset() replaced in the meantime announces nothing: observers read the new one.
    RunLoop::main().postAfter(kErrorAnnouncementDelay, [settings = weak_from_this()] {
        const auto self = settings.lock();
        if (self && self == getInstance()) self->postNotificationDelay(kStatusNetworkError);
    });
}

// Compares with the status of this moment, so a sign-in begun or completed during the delay
// silences the pending error.
void HVSettings::postNotificationDelay(int32_t status) {
    if (status == sysStatus()) postStatus();
}

}  // namespace quenta
