#pragma once
// The test switches, read afresh at every call so that a test may flip them
// while the object lives, even from another process.

#include "tests/support/StandInSwitches.h"

#include <windows.h>

#include <optional>
#include <string>

namespace standin {

// False when the switches' key is absent, which it is whenever no switch is set.
bool anySwitchSet();

std::optional<DWORD> switchValue(const wchar_t* name);
// A REG_SZ switch; empty when absent.
std::wstring switchText(const wchar_t* name);

inline bool switchOn(const wchar_t* name)
{
    const std::optional<DWORD> value = switchValue(name);
    return value && *value != 0;
}

}  // namespace standin
