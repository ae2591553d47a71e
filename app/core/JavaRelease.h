#pragma once
// What a Java home's `release` file says about it, and the order of Java
// version strings. Reading that file tells a home's version, vendor and
// architecture without starting its java.exe. The reading itself is
// ReleaseText's; this is its Windows edge (the file, UTF-16).

#include <string>

enum class JavaArch { unknown, x86, x64, arm64 };

// Values fit to print as they are: one line, no control characters, at
// most longestDisplayValue characters (see ReleaseText.h).
struct JavaRelease {
    // JAVA_VERSION as written ("1.8.0_392", "17.0.10", "21"); empty when unknown.
    std::wstring version;
    // IMPLEMENTOR ("Eclipse Adoptium"); empty when unknown.
    std::wstring vendor;
    JavaArch arch = JavaArch::unknown;
};

// The contents of a release file: KEY="value" lines, UTF-8.
JavaRelease parseRelease(const std::string& text);

// `home`\release (its first largestReleaseText bytes), or an empty
// JavaRelease when the home has none.
JavaRelease readRelease(const std::wstring& home);

// The feature version ("1.8.0_392" is 8, "17.0.10" is 17); 0 when unknown,
// which no `--jdk N` asks for.
unsigned majorVersion(const std::wstring& version);

// Negative when `a` is older than `b`, 0 when equal, positive when newer.
// An unknown version (none, or a number too large to hold) is older than
// any known one; a missing number counts as 0.
int compareVersions(const std::wstring& a, const std::wstring& b);

// "x64", "x86", "arm64" or "unknown": the column of the command line's list.
const wchar_t* archName(JavaArch arch);

// The architecture this machine's Windows runs natively.
JavaArch machineArch();
