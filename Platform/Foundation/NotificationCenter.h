#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quenta {

// Extra values of a notification (numbers, texts, records), by key.
using Dictionary = std::map<std::string, std::any>;

class Notification {
public:
    Notification() = default;
    Notification(std::string name, std::any object, Dictionary userInfo)
        : name_(std::move(name)), object_(std::move(object)), userInfo_(std::move(userInfo)) {}
    virtual ~Notification() = default;
    virtual std::shared_ptr<Notification> clone() const { return std::make_shared<Notification>(*this); }

    const std::string& name() const { return name_; }
    const std::any& object() const { return object_; }
    const Dictionary& userInfo() const { return userInfo_; }

protected:
    std::string name_;
    std::any object_;
    Dictionary userInfo_;
};

// Named notifications delivered synchronously, on the posting thread, to the observers registered
// for that name (an observer registered with an empty name receives every notification). An
// observer removed while a post is being delivered receives nothing more from it.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void post(const Notification& notification);
    void removeAllObservers();

private:
    struct Registration {
        const void* observer;
        std::string name;
        Handler handler;
        std::shared_ptr<bool> active;
    };

    std::mutex mutex_;
    std::vector<Registration> registrations_;
};

}  // namespace quenta
