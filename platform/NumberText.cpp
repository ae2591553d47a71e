/*
 * Decimal and fixed eight-digit hex formatting, built by hand.
 */
#include "NumberText.h"

std::wstring decimalText(uint64_t value)
{
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::wstring hexCode(HRESULT error)
{
    std::wstring code = L"0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        // Shifts from 28 down to 0 take each nibble, most significant first, so 5 gives
        // "0x00000005".
        code += L"0123456789ABCDEF"[(static_cast<unsigned long>(error) >> shift) & 0xF];
    }
    return code;
}
