/*
 * Exercises three small utility types: a stack of shared pointers, a callback holder and a
 * dictionary that collects several values under one key. Each test builds its own object, so no
 * state passes between them. Absence shows as a null pointer throughout, or as a handler that was
 * not called.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Core/Utils/HVCallbackFunction.h"
#include "Core/Utils/HVMutiMutableDictionary.h"
#include "Core/Utils/HVStack.h"

namespace quenta {
namespace {

TEST(HVStackTest, PushPopAndEmptyBehaviour) {
    HVStack<std::shared_ptr<std::string>> stack;
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.getTop(), nullptr);
    EXPECT_EQ(stack.count(), 0);
    auto a = std::make_shared<std::string>("a"), b = std::make_shared<std::string>("b");
    stack.push(a);
    stack.push(b);
    stack.push(std::make_shared<std::string>("c"));
    EXPECT_EQ(*stack.pop(), "c");
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.getTop(), b);
    stack.clear();
    EXPECT_EQ(stack.count(), 0);
}

TEST(HVCallbackFunctionTest, DeliversOnlyTheFormsTheTargetAnswers) {
    auto target = std::make_shared<int>(0);
    std::string seen;
    HVCallbackFunction::Function function;
    // The cast throws std::bad_any_cast unless the context holds exactly a std::string, which is
    // why the context below is wrapped rather than passed as a bare literal.
    function.withError = [&](const HVCallbackReturnParameter& p) {
        seen = p.error.description + "/" + std::any_cast<std::string>(p.context);
    };
    auto callback = HVCallbackFunction::instance(target, function, std::string("ctx"));
    callback->runTargetByObject(std::string("ignored"));  // the target does not answer this form
    callback->runTargetByError(Error{"socket", 1, "timeout"});
    EXPECT_EQ(seen, "timeout/ctx");

    callback->setTarget(nullptr);
    // Emptied so that text from the first delivery cannot pass for a second one.
    seen.clear();
    callback->runTargetByError(Error{"socket", 1, "timeout"});
    EXPECT_TRUE(seen.empty());
}

TEST(HVMutiMutableDictionaryTest, KeepsValuesInOrderAndIgnoresNone) {
    HVMutiMutableDictionary<int64_t, std::shared_ptr<std::string>> dictionary;
    dictionary.setObject(std::make_shared<std::string>("a"), 1);
    // The null takes no slot: the list ends with two values and "b" sits at index 1, not 2.
    dictionary.setObject(nullptr, 1);
    dictionary.setObject(std::make_shared<std::string>("b"), 1);
    ASSERT_NE(dictionary.objectForKey(1), nullptr);
    ASSERT_EQ(dictionary.objectForKey(1)->size(), 2u);
    EXPECT_EQ(*(*dictionary.objectForKey(1))[1], "b");
    EXPECT_EQ(dictionary.objectForKey(2), nullptr);
}

}  // namespace
}  // namespace quenta
