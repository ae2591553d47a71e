#pragma once
// PATH entries, compared as cmd compares them when it searches PATH: an
// entry's surrounding quotes and blanks do not count, nor does letter case,
// nor one trailing backslash. The Java entries count only as the literal
// references: an expanded "C:\jdk\bin" is a different entry, since it would
// not follow a later change of JAVA_HOME.

#include <functional>
#include <string>
#include <vector>

// The entries the Java tools need, in the order they are appended.
inline constexpr const wchar_t* javaBinEntry = L"%JAVA_HOME%\\bin";
inline constexpr const wchar_t* jreBinEntry = L"%JRE_HOME%\\bin";

// The entries between semicolons, exactly as written, empty ones included.
std::vector<std::wstring> splitPathEntries(const std::wstring& pathValue);

// The folder an entry names: without the blanks and quotes around it.
std::wstring pathEntryFolder(const std::wstring& entry);

bool samePathEntry(const std::wstring& a, const std::wstring& b);
bool containsPathEntry(const std::wstring& pathValue, const std::wstring& entry);

// The Java entries that `pathValue` lacks, in append order.
std::vector<std::wstring> missingJavaEntries(const std::wstring& pathValue);

// `pathValue` with each missing entry appended after its own ';'; nothing
// else of it changes. Equal to `pathValue` when nothing is missing.
std::wstring withJavaEntries(const std::wstring& pathValue);

// `pathValue` with the Java entries moved (or added) just before the first
// entry for which `holdsOtherJava` is true, or appended when there is none.
// Every other entry stays, in its order, byte for byte.
std::wstring withJavaEntriesBefore(const std::wstring& pathValue,
                                   const std::function<bool(const std::wstring&)>& holdsOtherJava);
