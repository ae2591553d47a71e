#pragma once
// What a configuration is asked to do, what it decided before the first
// write, and what became of each variable and why, so every front end
// reports the same: JAVA_HOME, JRE_HOME and the Java entries of PATH, in one
// scope (the machine's, or this user's). Values travel in UTF-16 from the
// shell object's string to the write.

#include "StoredEnvironment.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

enum class VariableState {
    written,
    // Already held exactly the planned value and type: not written again.
    upToDate,
    // The write was made and failed, or did not store what was planned.
    notWritten,
    // No write was made: PATH could not be read, or was empty.
    notAttempted,
};

enum class FailureCause {
    none,
    // The machine scope refused the write: the process lacks administrator rights.
    accessDenied,
    // The "WScript.Shell" object cannot be created at all.
    shellUnavailable,
    // Reading the machine PATH failed; writing without it would lose PATH.
    pathUnreadable,
    // The machine PATH is empty or absent; the Java entries alone would replace it.
    pathEmpty,
    // The record that lets the change be taken back could not be written
    // before the first write: nothing was written.
    recordUnwritable,
    // The write was accepted, but what the registry holds afterwards differs.
    notAsPlanned,
    // The variable is stored with a type other than REG_SZ or REG_EXPAND_SZ
    // (`before.type`): left exactly as it is, since any write would lose it.
    unsupportedType,
    // Any other failure; its HRESULT is in `error`.
    otherError,
};

struct VariableOutcome {
    const wchar_t* name = L"";
    VariableState state = VariableState::notAttempted;
    FailureCause cause = FailureCause::none;
    HRESULT error = S_OK;
    // What the variable held before, and what the configuration meant it to hold.
    StoredVariable before{};
    std::wstring planned{};

    bool succeeded() const { return state == VariableState::written || state == VariableState::upToDate; }
    // Written, whether or not the registry then held what was planned.
    bool changed() const { return state == VariableState::written || cause == FailureCause::notAsPlanned; }
    // The planned data with the type it needs.
    StoredVariable plannedValue() const { return {true, storedTypeFor(planned), planned}; }
    // Planned, and not already holding the planned data with the planned type.
    bool needsWrite() const { return cause == FailureCause::none && before != plannedValue(); }
    void fail(VariableState newState, FailureCause newCause, HRESULT newError)
    {
        state = newState;
        cause = newCause;
        error = newError;
    }
};

struct ConfigurationOutcome {
    VariableOutcome javaHome{L"JAVA_HOME"};
    VariableOutcome jreHome{L"JRE_HOME"};
    VariableOutcome path{L"PATH"};

    // Set when the undo record could not be made current after the writes:
    // the pending one, saved before them, still takes them back.
    HRESULT recordError = S_OK;
    // A variable held something else each time it was about to be written:
    // another program kept writing it. The writes stopped there.
    bool changedSincePlan = false;
    // How often a variable was planned again from the value another program
    // had written since the plan.
    int replans = 0;
    // PATH entries that the value read just before writing held, and the
    // stored PATH no longer does: another writer took them out meanwhile.
    std::vector<std::wstring> entriesLost;

    std::array<const VariableOutcome*, 3> variables() const { return {&javaHome, &jreHome, &path}; }
    std::array<VariableOutcome*, 3> variables() { return {&javaHome, &jreHome, &path}; }
    bool allSucceeded() const;
    bool anyWritten() const;
};

// One variable can hold at most this many characters, and so can the PATH a
// new process gets from the machine PATH followed by the user's.
inline constexpr size_t longestVariable = 32767;

struct ConfigurationRequest {
    std::wstring folder;
    EnvironmentScope scope = EnvironmentScope::machine;
    // Put the Java entries before the first PATH entry that holds another java.
    bool javaFirst = false;
    // A second step of the same change (Java first, right after the
    // configuration it follows): its undo record extends the one before, so
    // one --undo takes both back.
    bool extendsRecord = false;
};

// Everything decided before the first write.
struct ConfigurationPlan {
    EnvironmentScope scope = EnvironmentScope::machine;
    bool extendsRecord = false;
    ConfigurationOutcome outcome;  // the three variables with `before` and `planned` filled in
    // Set when the plan cannot be carried out at all; nothing may be written.
    bool shellUnavailable = false;
    // The longer of the stored PATH and its expansion in a new console, when
    // it passes `longestVariable`; 0 otherwise.
    size_t pathTooLong = 0;
};
