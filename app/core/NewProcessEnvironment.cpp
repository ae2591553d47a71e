#include "NewProcessEnvironment.h"

#include "PathEntries.h"
#include "StoredEnvironment.h"
#include "SystemLibraries.h"
#include "TextCompare.h"
#include "Unique.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

namespace {

std::wstring upperCase(std::wstring text)
{
    if (!text.empty()) CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool isPathName(const std::wstring& name)
{
    return equalIgnoringCase(name, L"PATH");
}

}  // namespace

bool definesVariable(const std::vector<EnvironmentValue>& values, const std::wstring& name)
{
    return std::any_of(values.begin(), values.end(),
                       [&name](const EnvironmentValue& value) { return equalIgnoringCase(value.name, name); });
}

namespace {

std::vector<EnvironmentValue> readEnvironmentKey(HKEY root, const wchar_t* subKey)
{
    std::vector<EnvironmentValue> values;
    UniqueRegKey key;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return values;

    DWORD longestName = 0;
    DWORD longestData = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
        return values;
    }
    std::vector<wchar_t> name(longestName + 1);
    std::vector<wchar_t> data(longestData / sizeof(wchar_t) + 1);
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = REG_NONE;
        const LONG status = RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        // A value that grew since the key was measured is read again, whole.
        if (status == ERROR_MORE_DATA) {
            name.resize(name.size() * 2);
            data.resize(std::max<size_t>(data.size() * 2, dataBytes / sizeof(wchar_t) + 1));
            continue;
        }
        // Any other status ends the listing: a key deleted meanwhile answers
        // ERROR_KEY_DELETED for every index.
        if (status != ERROR_SUCCESS) break;
        ++index;
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        std::wstring text(data.data(), dataBytes / sizeof(wchar_t));
        text.resize(wcsnlen(text.c_str(), text.size()));
        values.push_back({std::wstring(name.data(), nameLength), text, type == REG_EXPAND_SZ});
    }
    return values;
}

// "NAME=value" strings up to an empty one; the hidden "=C:=C:\" entries are skipped.
std::vector<EnvironmentValue> parseEnvironmentStrings(const wchar_t* strings)
{
    std::vector<EnvironmentValue> values;
    for (const wchar_t* entry = strings; entry && *entry; entry += wcslen(entry) + 1) {
        const wchar_t* equals = wcschr(entry + 1, L'=');
        if (entry[0] == L'=' || !equals) continue;
        values.push_back({std::wstring(entry, equals), std::wstring(equals + 1), false});
    }
    return values;
}

// What Windows itself gives every new process of this user; fall back to this
// process's own environment when the block cannot be made.
std::vector<EnvironmentValue> readSuppliedVariables()
{
    UniqueHandleKernel token;
    UserEnvironmentBlock block;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE, token.put()) &&
        block.create(token.get())) {
        return parseEnvironmentStrings(block.strings());
    }
    UniqueEnvironmentStrings own(GetEnvironmentStringsW());
    return parseEnvironmentStrings(own.get());
}

// Only what the two keys do not define: their values are computed here in
// Windows' order, and Wine's block, for one, leaves the user PATH out.
std::vector<EnvironmentValue> baseVariables(const EnvironmentSources& sources)
{
    std::vector<EnvironmentValue> base = readSuppliedVariables();
    base.erase(std::remove_if(base.begin(), base.end(),
                              [&sources](const EnvironmentValue& value) {
                                  return isPathName(value.name) || definesVariable(sources.machine, value.name) ||
                                         definesVariable(sources.user, value.name);
                              }),
               base.end());
    return base;
}

// Windows sets these for the user after the machine values: a machine value
// that refers to one of them stays unexpanded.
bool isCoreUserVariable(const std::wstring& name)
{
    static const wchar_t* const names[] = {
        L"USERPROFILE",        L"USERNAME",          L"USERDOMAIN",      L"HOMEDRIVE",
        L"HOMEPATH",           L"HOMESHARE",         L"APPDATA",         L"LOCALAPPDATA",
        L"ProgramFiles",       L"ProgramFiles(x86)", L"ProgramW6432",    L"CommonProgramFiles",
        L"CommonProgramFiles(x86)", L"CommonProgramW6432", L"LOGONSERVER"};
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const wchar_t* core) { return equalIgnoringCase(name, core); });
}

std::vector<EnvironmentValue> coreValues(const std::vector<EnvironmentValue>& base, bool user)
{
    std::vector<EnvironmentValue> values;
    for (const EnvironmentValue& value : base) {
        if (isCoreUserVariable(value.name) == user) values.push_back(value);
    }
    return values;
}

}  // namespace

NewProcessEnvironment::NewProcessEnvironment(const EnvironmentSources& sources)
{
    apply(coreValues(sources.base, false), false, PathScope::machine);
    apply(sources.machine, false, PathScope::machine);
    apply(sources.machine, true, PathScope::machine);
    apply(coreValues(sources.base, true), false, PathScope::machine);
    apply(sources.user, false, PathScope::user);
    apply(sources.user, true, PathScope::user);
}

std::optional<std::wstring> NewProcessEnvironment::variable(const std::wstring& name) const
{
    const std::wstring key = upperCase(name);
    for (const auto& variable : variables_) {
        if (variable.first == key) return variable.second;
    }
    return std::nullopt;
}

std::wstring& NewProcessEnvironment::slot(const std::wstring& name)
{
    const std::wstring key = upperCase(name);
    for (auto& variable : variables_) {
        if (variable.first == key) return variable.second;
    }
    variables_.emplace_back(key, std::wstring());
    return variables_.back().second;
}

// A value sees only what earlier steps defined: every value of this step is
// expanded against the environment as it stood before the step.
void NewProcessEnvironment::apply(const std::vector<EnvironmentValue>& values, bool expandable, PathScope scope)
{
    const NewProcessEnvironment before = *this;
    for (const EnvironmentValue& value : values) {
        if (value.expandable != expandable) continue;
        const std::wstring data = expandable ? expandReferences(value.data, before) : value.data;
        if (isPathName(value.name)) {
            appendPath(data, scope);
        } else {
            slot(value.name) = data;
        }
    }
}

// The user PATH does not replace the machine one: Windows appends it.
void NewProcessEnvironment::appendPath(const std::wstring& value, PathScope scope)
{
    if (scope == PathScope::machine) path_.clear();
    std::wstring& joined = slot(L"PATH");
    if (scope == PathScope::machine || joined.empty()) {
        joined = value;
    } else {
        joined += L';' + value;
    }
    for (const std::wstring& entry : splitPathEntries(value)) {
        const std::wstring folder = pathEntryFolder(entry);
        if (!folder.empty()) path_.push_back({folder, scope});
    }
}

std::wstring expandReferences(const std::wstring& text, const NewProcessEnvironment& environment)
{
    std::wstring result;
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find(L'%', position);
        const size_t close = open == std::wstring::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring::npos) break;
        result.append(text, position, open - position);
        const std::optional<std::wstring> value = environment.variable(text.substr(open + 1, close - open - 1));
        if (close > open + 1 && value) {
            result += *value;
            position = close + 1;
        } else {
            // Left as written; the closing '%' may open the next reference.
            result.append(text, open, close - open);
            position = close;
        }
    }
    result.append(text, std::min(position, text.size()), std::wstring::npos);
    return result;
}

EnvironmentSources readEnvironmentSources()
{
    EnvironmentSources sources;
    sources.machine = readEnvironmentKey(HKEY_LOCAL_MACHINE, machineEnvironmentKey);
    sources.user = readEnvironmentKey(HKEY_CURRENT_USER, userEnvironmentKey);
    sources.base = baseVariables(sources);
    return sources;
}

