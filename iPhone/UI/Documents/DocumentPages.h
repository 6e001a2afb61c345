#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Model/HVModelDocument.h"
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

// The user's documents as the document screens list them: newest first, asked for 25 at a time,
// merged in the order answered without two equal ids. Every page answered is merged, whoever asked
// for it (the answers are broadcast). Main thread only; observes from construction to destruction.
class DocumentPages {
public:
    static constexpr int64_t kPageSize = 25;
    // How long an older page is waited for before the pull-up footer is back to normal.
    static constexpr std::chrono::seconds kReloadingTime{2};

    // `changed` runs after every answer; `reloaded` when the wait for an older page is over.
    DocumentPages(std::function<void()> changed, std::function<void()> reloaded);
    ~DocumentPages();
    DocumentPages(const DocumentPages&) = delete;
    DocumentPages& operator=(const DocumentPages&) = delete;

    // The newest page.
    void loadNewest();
    // The page older than the last document (the newest on an empty list); not while waiting.
    void loadOlder();
    bool reloading() const { return reloading_; }
    // Whether any answer arrived yet.
    bool answered() const { return answered_; }

    const std::vector<HVModelDocument>& documents() const { return documents_; }
    HVModelDocument removeAt(size_t index);
    // Puts a document back at its place (the end when the list is shorter); nothing when listed.
    void restore(size_t index, const HVModelDocument& document);

private:
    void merge(const std::vector<std::shared_ptr<HVModelDocument>>& page);

    std::function<void()> changed_;
    std::function<void()> reloaded_;
    std::vector<HVModelDocument> documents_;
    bool reloading_ = false;
    bool answered_ = false;
    TimerId reloadingTimer_ = 0;
};

}  // namespace quenta
