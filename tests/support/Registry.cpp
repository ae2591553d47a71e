/*
 * Puts the Win32 registry calls behind RegistryLocation for the tests. The raw helpers in the
 * anonymous namespace carry a type and bytes unchanged, and the public functions convert between
 * those bytes and StoredValue's wide text. SavedVariable captures a value's raw form at
 * construction and either writes it back or deletes it at destruction. TemporaryKey deletes its
 * subtree both when constructed and when destroyed. A missing key is not an error: reads return
 * nothing and deletes report success.
 */
#include "tests/support/Registry.h"

#include "Unique.h"

namespace testsupport {
namespace {

bool isStringType(DWORD type)
{
    // REG_MULTI_SZ counts as a string type too, so one trailing NUL is stripped on read and added
    // back on write.
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

UniqueRegKey openKey(const RegistryLocation& where, REGSAM access)
{
    UniqueRegKey key;
    // A failed open leaves an empty key, which callers test with !key.
    if (RegOpenKeyExW(where.root, where.subKey, 0, access, key.put()) != ERROR_SUCCESS) key.release();
    return key;
}

UniqueRegKey createKey(const RegistryLocation& where)
{
    UniqueRegKey key;
    // The key is created or opened with KEY_SET_VALUE only, so it serves writes and nothing else.
    if (RegCreateKeyExW(where.root, where.subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        key.release();
    return key;
}

struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

std::optional<RawValue> readRaw(const RegistryLocation& where, const std::wstring& name)
{
    UniqueRegKey key = openKey(where, KEY_QUERY_VALUE);
    if (!key) return std::nullopt;
    RawValue raw;
    DWORD size = 0;
    // The value may grow between the two calls; ask again until it fits.
    for (;;) {
        // The first query only measures: without a buffer it reports the value's size in bytes.
        LONG status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &raw.type, nullptr, &size);
        if (status != ERROR_SUCCESS) return std::nullopt;
        raw.bytes.resize(size);
        status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &raw.type, raw.bytes.data(), &size);
        if (status == ERROR_SUCCESS) {
            raw.bytes.resize(size);
            return raw;
        }
        // ERROR_MORE_DATA means the value grew after it was measured. Any other failure, including
        // a value deleted in between, gives nothing.
        if (status != ERROR_MORE_DATA) return std::nullopt;
    }
}

LONG writeRaw(const RegistryLocation& where, const std::wstring& name, DWORD type, const BYTE* bytes, DWORD size)
{
    UniqueRegKey key = createKey(where);
    // Any failure to create or open the key is reported as ERROR_ACCESS_DENIED, whatever the real
    // status was.
    if (!key) return ERROR_ACCESS_DENIED;
    return RegSetValueExW(key.get(), name.c_str(), 0, type, bytes, size);
}

std::wstring unitsOf(const std::vector<BYTE>& bytes)
{
    // An odd byte count is rounded up: 5 bytes give 3 units, with the high byte of the last unit
    // left at zero.
    std::wstring units((bytes.size() + 1) / 2, L'\0');
    if (!bytes.empty()) memcpy(&units[0], bytes.data(), bytes.size());
    return units;
}

const char* typeName(DWORD type)
{
    switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_DWORD: return "REG_DWORD";
    case REG_BINARY: return "REG_BINARY";
    default: return "REG_other";
    }
}

}  // namespace

void PrintTo(const StoredValue& value, std::ostream* out)
{
    *out << typeName(value.type) << " \"";
    for (wchar_t unit : value.data) {
        if (unit >= 0x20 && unit < 0x7F)
            *out << static_cast<char>(unit);
        else
            *out << "\\u" << std::hex << static_cast<unsigned>(unit) << std::dec;
    }
    *out << '"';
}

std::optional<StoredValue> readValue(const RegistryLocation& where, const std::wstring& name)
{
    std::optional<RawValue> raw = readRaw(where, name);
    if (!raw) return std::nullopt;
    StoredValue value{raw->type, unitsOf(raw->bytes)};
    // Only one trailing NUL is removed, so a REG_MULTI_SZ keeps the terminator of its last string.
    if (isStringType(raw->type) && !value.data.empty() && value.data.back() == L'\0') value.data.pop_back();
    return value;
}

LONG writeValue(const RegistryLocation& where, const std::wstring& name, const StoredValue& value)
{
    // String types carry their terminating NUL in the registry.
    const DWORD units = static_cast<DWORD>(value.data.size() + (isStringType(value.type) ? 1 : 0));
    // c_str supplies the NUL counted above. For example, "abc" as REG_SZ is written as 4 units, or
    // 8 bytes.
    return writeRaw(where, name, value.type, reinterpret_cast<const BYTE*>(value.data.c_str()),
                    units * sizeof(wchar_t));
}

LONG writeDword(const RegistryLocation& where, const std::wstring& name, DWORD value)
{
    return writeRaw(where, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG deleteValue(const RegistryLocation& where, const std::wstring& name)
{
    UniqueRegKey key = openKey(where, KEY_SET_VALUE);
    // A missing key means the value is already gone.
    if (!key) return ERROR_SUCCESS;
    LONG status = RegDeleteValueW(key.get(), name.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

std::vector<std::wstring> valueNames(const RegistryLocation& where)
{
    std::vector<std::wstring> names;
    UniqueRegKey key = openKey(where, KEY_QUERY_VALUE);
    if (!key) return names;
    DWORD count = 0;
    DWORD longestName = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    // longestName excludes the terminating NUL, hence the extra unit. A longer name added after
    // the query fails RegEnumValueW and is skipped.
    std::wstring buffer(longestName + 1, L'\0');
    for (DWORD index = 0; index < count; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (RegEnumValueW(key.get(), index, &buffer[0], &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            names.emplace_back(buffer.c_str(), length);
    }
    return names;
}

SavedVariable::SavedVariable(const RegistryLocation& where, std::wstring name) : where_(where), name_(std::move(name))
{
    // The raw bytes are kept so that the restore writes back the same type and bytes, without
    // StoredValue's NUL handling in between.
    if (std::optional<RawValue> raw = readRaw(where_, name_)) {
        present_ = true;
        type_ = raw->type;
        bytes_ = std::move(raw->bytes);
    }
}

SavedVariable::~SavedVariable()
{
    if (!present_) {
        // A value that was absent at construction is deleted, which undoes any write made since.
        deleteValue(where_, name_);
        return;
    }
    // Errors from the restore are not reported.
    writeRaw(where_, name_, type_, bytes_.data(), static_cast<DWORD>(bytes_.size()));
}

TemporaryKey::TemporaryKey(HKEY root, std::wstring subKey) : root_(root), subKey_(std::move(subKey))
{
    // Deleting first clears anything left under the key by an earlier run. A failure, such as a
    // missing key, is ignored.
    RegDeleteTreeW(root_, subKey_.c_str());
}

TemporaryKey::~TemporaryKey()
{
    RegDeleteTreeW(root_, subKey_.c_str());
}

LONG TemporaryKey::writeString(const std::wstring& relative, const std::wstring& name, const std::wstring& value) const
{
    // An empty `relative` writes into the temporary key itself.
    const std::wstring path = relative.empty() ? subKey_ : subKey_ + L"\\" + relative;
    return writeValue({root_, path.c_str()}, name, {REG_SZ, value});
}

}  // namespace testsupport
