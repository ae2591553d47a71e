#pragma once
// Numbers as text, formatted by hand: the printf family would add some
// 30 KB to a program that needs two formats.

#include <windows.h>

#include <cstdint>
#include <string>

std::wstring decimalText(uint64_t value);

// "0x80070005": the form in which Windows error codes are looked up.
std::wstring hexCode(HRESULT error);
