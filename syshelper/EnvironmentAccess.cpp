// getVariable, setVariable, removeVariable, countVariables and the
// scope-only read, each one self-contained conversation with the shell object.

#include "Operations.h"
#include "ProcessQueries.h"
#include "ScopeConversation.h"

#include <cmath>

namespace {

// The scope flag picks one of these two names, which is passed as the only argument of the shell's
// Environment method.
const Text userScopeName = "user";
const Text systemScopeName = "system";

// Each helper opens its own conversation and returns created = false with the creation HRESULT
// when the shell object could not be made. Its objects are released when it returns, before the
// caller records the cause.
ConversationOutcome readItem(bool userScope, const Text& name, Text& value)
{
    ScopeConversation conversation(userScope);
    if (!conversation.created()) return {false, conversation.creationResult()};
    const HRESULT status = conversation.collection().readPropertyText(L"Item", {name}, value);
    return {true, conversation.causeOf(status)};
}

ConversationOutcome writeItem(bool userScope, const Text& name, const Text& value)
{
    ScopeConversation conversation(userScope);
    if (!conversation.created()) return {false, conversation.creationResult()};
    // The last argument, value, is what gets written; name selects the entry.
    const HRESULT status = conversation.collection().writeProperty(L"Item", {name, value});
    return {true, conversation.causeOf(status)};
}

ConversationOutcome removeItem(bool userScope, const Text& name, double& answer)
{
    ScopeConversation conversation(userScope);
    if (!conversation.created()) return {false, conversation.creationResult()};
    // A Remove that returns nothing still gives 0 in answer.
    const HRESULT status = conversation.collection().callMethodForNumber(L"Remove", {name}, answer);
    return {true, conversation.causeOf(status)};
}

ConversationOutcome readLength(bool userScope, double& length)
{
    ScopeConversation conversation(userScope);
    if (!conversation.created()) return {false, conversation.creationResult()};
    const HRESULT status = conversation.collection().readPropertyNumber(L"length", {}, length);
    return {true, conversation.causeOf(status)};
}

// Truncates toward zero into 64 bits and keeps the low half; a number that
// no 64-bit integer holds counts as 0.
int32_t lowHalfOfTruncated(double number)
{
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // A NaN fails this comparison, so NaN and both infinities give 0.
    if (!(std::fabs(number) < limit)) return 0;
    const auto truncated = static_cast<int64_t>(number);
    // Examples: 4294967297.9 truncates to 0x100000001 and gives 1; -1.5 truncates to -1, whose low
    // half 0xFFFFFFFF reads back as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(truncated) & 0xFFFFFFFFu));
}

// Left as the last step, after every object is released, so nothing run by
// a Release can overwrite it.
void reportCause(HRESULT cause)
{
    // The HRESULT is stored bit for bit, so S_OK leaves 0.
    SetLastError(static_cast<DWORD>(cause));
}

}  // namespace

ScopeConversation::ScopeConversation(bool userScope, ThreadComInitialisation::Balance balance) : com_(balance)
{
    // When creation fails, collection_ stays empty and environment_ keeps E_FAIL. Callers then
    // report creation_ instead.
    creation_ = AutomationObject::create(L"WScript.Shell", shell_);
    if (!created()) return;
    // Not tested here: an empty collection fails the operation's own call.
    environment_ = shell_.callMethodForObject(L"Environment", {userScope ? userScopeName : systemScopeName},
                                              collection_);
}

Text getVariableOperation(SystemHelper*, bool userScope, const Text& name)
{
    Text value;
    const ConversationOutcome outcome = readItem(userScope, name, value);
    // The fallback is used only when the shell object was made and the value came back empty,
    // whether the entry was absent, set to nothing or unreadable.
    if (outcome.created && value.empty()) value = processEnvironmentValue(name);
    // The cause is reported even when the fallback supplied a value.
    reportCause(outcome.cause);
    return value;
}

bool setVariableOperation(SystemHelper*, bool userScope, const Text& name, const Text& value)
{
    const ConversationOutcome outcome = writeItem(userScope, name, value);
    reportCause(outcome.cause);
    // True only when the shell object was made and the write succeeded.
    return outcome.created && SUCCEEDED(outcome.cause);
}

bool removeVariableOperation(SystemHelper*, bool userScope, const Text& name)
{
    double answer = 0;
    const ConversationOutcome outcome = removeItem(userScope, name, answer);
    reportCause(outcome.cause);
    // Judged by the answer alone: true when it lies within 1e-7 of zero.
    return outcome.created && std::fabs(answer) <= 1e-7;
}

int32_t countVariablesOperation(SystemHelper*, bool userScope)
{
    double length = 0;
    const ConversationOutcome outcome = readLength(userScope, length);
    reportCause(outcome.cause);
    // -1 when the shell object is unavailable; otherwise, for example, a length of 37.0 gives 37.
    return outcome.created ? lowHalfOfTruncated(length) : -1;
}

HRESULT readScopeVariable(bool userScope, const std::wstring& name, std::wstring& value)
{
    // Cleared first, so every early return leaves an empty value.
    value.clear();
    // onExit undoes this thread's COM initialisation when the conversation ends, after both
    // objects are released.
    ScopeConversation conversation(userScope, ThreadComInitialisation::Balance::onExit);
    if (!conversation.created()) return conversation.creationResult();
    return conversation.causeOf(conversation.collection().readPropertyString(L"Item", {name}, value));
}

HRESULT writeScopeVariable(bool userScope, const std::wstring& name, const std::wstring& value)
{
    ScopeConversation conversation(userScope, ThreadComInitialisation::Balance::onExit);
    if (!conversation.created()) return conversation.creationResult();
    return conversation.causeOf(conversation.collection().writePropertyString(L"Item", {name, value}));
}
