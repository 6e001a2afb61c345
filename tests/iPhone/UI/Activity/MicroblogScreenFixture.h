#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"
#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/FavoriteDesk.h"
#include "tools/local-service/MicroblogDesk.h"

namespace quenta {
class HVModelMessageGroup;
class HVUIGroupWeiboController;
}  // namespace quenta

namespace quenta::test {

// The activity screens' fixture with the service's microblog, comment and favorite desks; history
// queries for posts go to the microblog, any other to the group archive, as in the program.
class MicroblogScreenFixture : public ActivityScreenFixture {
protected:
    MicroblogScreenFixture();
    ~MicroblogScreenFixture() override;

    std::string dialogId() const { return "Qun-" + std::to_string(group); }
    std::shared_ptr<HVModelMessageGroup> cachedGroup() const;
    // A post of the author in the group (category 0 unless given), answering its server id.
    int64_t addPost(const std::string& author, const std::string& text, int64_t category = 0, int64_t refId = 0);
    // Pushes the home of the group and lets its first answers arrive.
    std::shared_ptr<HVUIGroupWeiboController> openHome();
    // Lets the pull controls' minimum loading times pass.
    void passLoadingTimes();
    // Runs the action, waits until the answer notification has been posted `times` more, and lets
    // the screens handle it.
    void await(const char* name, const std::function<void()>& action, int times = 1);

private:
    int heard(const std::string& name) const;

    service::CommandHandler archiveHistory_ = service.handlerOf(5104);
    mutable std::mutex heardMutex_;
    std::map<std::string, int> heard_;

protected:
    service::CommentDesk comments{service, desk};
    service::MicroblogDesk microblogs{service, desk, comments};
    service::FavoriteDesk favorites{service, desk};
};

}  // namespace quenta::test
