#pragma once
// Checks of the folder text made before anything is created or written: a
// text that no configuration could make work is refused with its reason.

#include <string>

enum class FolderInputProblem {
    none,
    // Nothing but blanks: JAVA_HOME would be empty and PATH would gain "\bin".
    blank,
    // A ';' splits the folder into two PATH entries, and a '"' is cmd's
    // trailing-backslash trap ("C:\jdk\" arrives as C:\jdk").
    separator,
    // A %NAME% pair: Windows would expand it in JAVA_HOME into something else.
    reference,
};

bool isBlank(const std::wstring& text);

// The text as people paste it, cleaned: blanks around it and then one pair of
// quotes around it (Explorer's "copy as path" adds them) dropped.
std::wstring pastedFolderInput(const std::wstring& text);

// One trailing backslash dropped, unless it ends a drive root ("C:\"): the
// written JAVA_HOME then joins with "\bin" into one clean path.
std::wstring withoutTrailingBackslash(const std::wstring& folder);

FolderInputProblem checkFolderInput(const std::wstring& text);

// `folder` as an absolute path: a relative one is taken against the current
// directory, since a new console runs in another one.
std::wstring absoluteFolderInput(const std::wstring& folder);
