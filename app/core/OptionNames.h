#pragma once
// The command line's options, as typed. The window's elevated instance is
// started with some of them, so both front ends spell them from here.

namespace option {
inline constexpr wchar_t javaHome[] = L"--java-home";
inline constexpr wchar_t force[] = L"--force";
inline constexpr wchar_t quiet[] = L"--quiet";
inline constexpr wchar_t show[] = L"--show";
inline constexpr wchar_t help[] = L"--help";
inline constexpr wchar_t list[] = L"--list";
inline constexpr wchar_t jdk[] = L"--jdk";
inline constexpr wchar_t newestJdk[] = L"newest";
inline constexpr wchar_t user[] = L"--user";
inline constexpr wchar_t javaFirst[] = L"--java-first";
inline constexpr wchar_t undo[] = L"--undo";
inline constexpr wchar_t dryRun[] = L"--dry-run";
inline constexpr wchar_t json[] = L"--json";
inline constexpr wchar_t install[] = L"--install";
inline constexpr wchar_t ltsJdk[] = L"lts";
inline constexpr wchar_t mirror[] = L"--mirror";
inline constexpr wchar_t index[] = L"--index";
inline constexpr wchar_t lang[] = L"--lang";
inline constexpr wchar_t langChinese[] = L"zh-CN";
inline constexpr wchar_t langEnglish[] = L"en";
}  // namespace option
