#pragma once

#include <any>
#include <functional>
#include <memory>

#include "Platform/Foundation/Error.h"

namespace quenta {

// An error delivered together with the context of the callback that reports it.
struct HVCallbackReturnParameter {
    Error error;
    std::any context;

    static HVCallbackReturnParameter instance(Error error, std::any context) {
        return {std::move(error), std::move(context)};
    }
};

// A target, one of its methods and a context, so that a result or an error can be delivered later.
// The method is given in the forms the target answers; a form left empty is one the target does
// not answer, and calling it does nothing.
class HVCallbackFunction {
public:
    struct Function {
        std::function<void(const std::any&)> withObject;
        std::function<void(const std::any&, const std::any&)> withTwoObjects;
        std::function<void(const HVCallbackReturnParameter&)> withError;
    };

    static std::shared_ptr<HVCallbackFunction> instance(std::shared_ptr<void> target, Function function,
                                                        std::any context) {
        auto holder = std::make_shared<HVCallbackFunction>();
        holder->target_ = std::move(target);
        holder->function_ = std::move(function);
        holder->context_ = std::move(context);
        return holder;
    }

    void runTargetByObject(const std::any& object) const {
        if (target_ && function_.withObject) function_.withObject(object);
    }
    void runTargetByObject(const std::any& first, const std::any& second) const {
        if (target_ && function_.withTwoObjects) function_.withTwoObjects(first, second);
    }
    void runTargetByError(const Error& error) const {
        if (target_ && function_.withError) function_.withError(HVCallbackReturnParameter::instance(error, context_));
    }

    const std::shared_ptr<void>& target() const { return target_; }
    void setTarget(std::shared_ptr<void> target) { target_ = std::move(target); }
    const Function& function() const { return function_; }
    void setFunction(Function function) { function_ = std::move(function); }
    const std::any& context() const { return context_; }
    void setContext(std::any context) { context_ = std::move(context); }

private:
    std::shared_ptr<void> target_;
    Function function_;
    std::any context_;
};

}  // namespace quenta
