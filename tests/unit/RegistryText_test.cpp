// The registry reads every part of the tool shares: a key deleted while it is
// listed (an uninstaller running at the same time) ends the listing.

#include "RegistryText.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t vendorKey[] = L"Software\\Zovrel\\ListingTest";

// Before the fix, RegEnumKeyExW answering ERROR_KEY_DELETED for every index
// kept the loop going for ever; this test would then time out.
TEST(SubkeyListing, EndsWhenTheKeyIsDeletedMeanwhile)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, vendorKey);
    for (const wchar_t* name : {L"jdk-17", L"jdk-21"}) {
        UniqueRegKey child;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(vendorKey) + L"\\" + name).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, child.put(), nullptr),
                  ERROR_SUCCESS);
    }
    UniqueRegKey listed;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, vendorKey, 0, KEY_READ, listed.put()), ERROR_SUCCESS);
    std::vector<std::wstring> before;
    ASSERT_EQ(listSubkeys(listed.get(), before), ERROR_SUCCESS);
    EXPECT_EQ(before.size(), 2u);

    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, vendorKey), ERROR_SUCCESS);
    std::vector<std::wstring> after;
    const LONG status = listSubkeys(listed.get(), after);

    EXPECT_NE(status, ERROR_SUCCESS) << "a deleted key is no complete listing";
    EXPECT_TRUE(after.empty());
}

TEST(RegistryText, ReadsAStringOfAnyLengthAndRefusesOtherTypes)
{
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, vendorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    const std::wstring longText(5000, L'x');
    ASSERT_EQ(RegSetValueExW(key.get(), L"Long", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(longText.c_str()),
                             static_cast<DWORD>((longText.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const DWORD number = 7;
    ASSERT_EQ(RegSetValueExW(key.get(), L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);

    DWORD type = REG_NONE;
    std::wstring text;
    EXPECT_EQ(readRegistryText(key.get(), nullptr, L"Long", type, text), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(text, longText);
    EXPECT_EQ(readRegistryText(key.get(), nullptr, L"Number", type, text), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(readRegistryText(key.get(), nullptr, L"Absent", type, text), ERROR_FILE_NOT_FOUND);
    key.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, vendorKey);
}

}  // namespace
