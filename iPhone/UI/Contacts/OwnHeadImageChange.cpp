/*
 * Runs one picture change as a small state machine: idle, uploading, awaitingAnswer and back to
 * idle. The phase lives in a shared State that the callbacks hold weakly and check before they
 * act, so whichever of the upload's end and its timer runs first decides and the other is ignored.
 * drop swaps in a fresh State, which cuts off the earlier callbacks at once.
 */
#include "iPhone/UI/Contacts/OwnHeadImageChange.h"

#include "Core/Business/HVModifyMyCardHeaderImgRequest.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

struct OwnHeadImageChange::State {
    enum class Phase { idle, uploading, awaitingAnswer };
    Phase phase = Phase::idle;
    TimerId timer{};
    bool answered = false;  // the answer came before the upload's end reached the main loop
    Handlers handlers;
};

OwnHeadImageChange::OwnHeadImageChange() : state_(std::make_shared<State>()) {}

OwnHeadImageChange::~OwnHeadImageChange() { drop(); }

void OwnHeadImageChange::drop() {
    if (state_->phase != State::Phase::idle) RunLoop::main().cancel(state_->timer);
    // Callbacks still queued hold the old state, which no longer leads anywhere.
    state_ = std::make_shared<State>();
}

bool OwnHeadImageChange::isRunning() const { return state_->phase != State::Phase::idle; }

void OwnHeadImageChange::start(Bytes png, Handlers handlers) {
    drop();
    auto state = state_;
    state->handlers = std::move(handlers);
    state->phase = State::Phase::uploading;
    const std::weak_ptr<State> weak = state;
    const auto fail = [weak] {
        const auto state = weak.lock();
        if (!state || state->phase != State::Phase::uploading) return;
        state->phase = State::Phase::idle;
        if (state->handlers.uploadFailed) state->handlers.uploadFailed();
    };
    state->timer = RunLoop::main().postAfter(kUploadTimeout, fail);
    auto request = std::make_shared<HVModifyMyCardHeaderImgRequest>(std::move(png));
    // Holding the request in its own callback keeps it alive for getStatus after start has
    // returned.
    request->startAsyn([weak, fail, request] {
        const auto state = weak.lock();
        if (!state || state->phase != State::Phase::uploading) return;
        RunLoop::main().cancel(state->timer);
        if (request->getStatus() == -1) {
            // fail still finds the phase uploading here, which it needs in order to report.
            fail();
            return;
        }
        if (state->handlers.uploaded) state->handlers.uploaded();
        // With the answer already in, starting the answer timer would end in a false timeout
        // report a minute later.
        if (state->answered) {
            state->phase = State::Phase::idle;
            return;
        }
        state->phase = State::Phase::awaitingAnswer;
        state->timer = RunLoop::main().postAfter(kAnswerTimeout, [weak] {
            const auto state = weak.lock();
            if (!state || state->phase != State::Phase::awaitingAnswer) return;
            state->phase = State::Phase::idle;
            if (state->handlers.answerTimedOut) state->handlers.answerTimedOut();
        });
    });
}

// During the upload the answer is only noted, since dropping the change then would lose the
// uploaded callback; when idle it is ignored.
void OwnHeadImageChange::answerArrived() {
    if (state_->phase == State::Phase::awaitingAnswer) drop();
    else if (state_->phase == State::Phase::uploading) state_->answered = true;
}

}  // namespace quenta
