#pragma once

namespace quenta {

// What the session needs of the business services' start-up object: the after-sign-in work and
// its flag. Implemented by the business services; the session calls it from the main loop and
// from the high-priority global queue.
class SessionServices {
public:
    virtual ~SessionServices() = default;
    // True once the after-sign-in work of the current sign-in has run.
    virtual bool hasAfterLogin() = 0;
    // Once per good sign-in, before "login" is posted.
    virtual void afterLogin() = 0;
    // When the main connection ends: the after-sign-in work runs again at the next sign-in.
    virtual void afterDisconnect() = 0;
};

}  // namespace quenta
