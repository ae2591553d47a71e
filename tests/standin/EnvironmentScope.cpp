#include "tests/standin/EnvironmentScope.h"

#include "tests/standin/Switches.h"
#include "tests/support/Registry.h"

#include <optional>

namespace standin {
namespace {

using testsupport::RegistryLocation;
using testsupport::StoredValue;

// The volatile scope is a per-user key kept here, beside the two environment keys that testsupport
// defines.
const RegistryLocation volatileEnvironment{HKEY_CURRENT_USER, L"Volatile Environment"};

// Scope::Volatile, and any value outside the enum, falls through to the volatile key.
const RegistryLocation& locationOf(Scope scope)
{
    switch (scope) {
    case Scope::User: return testsupport::userEnvironment;
    case Scope::System: return testsupport::systemEnvironment;
    case Scope::Volatile: break;
    }
    return volatileEnvironment;
}

bool sameIgnoringCase(const std::wstring& left, const wchar_t* right)
{
    // This is an ordinal comparison that ignores case. The left length is passed explicitly, and
    // -1 measures the right side up to its NUL, so "user" matches "User".
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right, -1, TRUE) == CSTR_EQUAL;
}

// A process without administrator rights may not change the machine scope.
bool writesRefused(Scope scope)
{
    return scope == Scope::System && switchOn(refuseSystemWrites);
}

bool isText(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

std::wstring textOf(const std::optional<StoredValue>& stored)
{
    // A missing value, or one stored with a non-text type such as REG_DWORD, reads as empty text.
    return stored && isText(stored->type) ? stored->data : std::wstring();
}

}  // namespace

bool scopeFromType(const std::wstring& type, Scope& scope)
{
    struct Known {
        const wchar_t* type;
        Scope scope;
    };
    static const Known known[] = {
        {L"System", Scope::System}, {L"User", Scope::User}, {L"Volatile", Scope::Volatile}};
    // The match ignores case. An unknown type leaves `scope` untouched and returns false, so the
    // caller's value survives.
    for (const Known& candidate : known) {
        if (sameIgnoringCase(type, candidate.type)) {
            scope = candidate.scope;
            return true;
        }
    }
    return false;
}

bool holdsReference(const std::wstring& value)
{
    const size_t open = value.find(L'%');
    if (open == std::wstring::npos) return false;
    const size_t close = value.find(L'%', open + 1);
    // The check needs two percent signs with at least one character between them: "%PATH%" counts,
    // while "%%" and "50%" do not.
    return close != std::wstring::npos && close > open + 1;
}

std::wstring readVariable(Scope scope, const std::wstring& name)
{
    return textOf(testsupport::readValue(locationOf(scope), name));
}

bool isSwitchedVariable(const wchar_t* switchName, const std::wstring& name)
{
    const std::wstring named = switchText(switchName);
    // A missing name switch gives empty text, which never matches, so no variable is singled out
    // by an unset switch.
    return !named.empty() && sameIgnoringCase(name, named.c_str());
}

HRESULT writeVariable(Scope scope, const std::wstring& name, const std::wstring& value)
{
    // Each switch costs a registry round trip. With none set, the write goes
    // straight on as the real object's does: a caller that reads a variable
    // right before writing it must not see a wider gap here than on Windows.
    const bool switched = anySwitchSet();
    if (switched && (writesRefused(scope) || isSwitchedVariable(refuseVariable, name))) return E_ACCESSDENIED;
    // With StoreAsText on, even "%JAVA_HOME%\bin" is stored as REG_SZ.
    const bool expandable = holdsReference(value) && !(switched && switchOn(storeAsText));
    const std::wstring data = switched && isSwitchedVariable(alterVariable, name) ? value + alteredSuffix : value;
    const StoredValue stored{static_cast<DWORD>(expandable ? REG_EXPAND_SZ : REG_SZ), data};
    const LONG status = testsupport::writeValue(locationOf(scope), name, stored);
    // The process ends only after the value is stored, so the write has persisted, and the exit
    // code is killedExitCode.
    if (switched && isSwitchedVariable(killAfterVariable, name)) TerminateProcess(GetCurrentProcess(), killedExitCode);
    return HRESULT_FROM_WIN32(status);
}

HRESULT removeVariable(Scope scope, const std::wstring& name)
{
    // Remove honours only the system-scope refusal, because the per-variable switches apply to
    // writes alone. A value that is already missing counts as removed.
    if (writesRefused(scope)) return E_ACCESSDENIED;
    return HRESULT_FROM_WIN32(testsupport::deleteValue(locationOf(scope), name));
}

long countVariables(Scope scope)
{
    return static_cast<long>(testsupport::valueNames(locationOf(scope)).size());
}

std::vector<std::wstring> listEntries(Scope scope)
{
    std::vector<std::wstring> entries;
    for (const std::wstring& name : testsupport::valueNames(locationOf(scope)))
        entries.push_back(name + L"=" + readVariable(scope, name));
    return entries;
}

}  // namespace standin
