// What the executable carries besides code: the icon that Explorer and the
// window show, and a version block free of the words that make Windows
// treat a program as an installer.

#include "tests/e2e/AppDriver.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
// Packed to two-byte alignment, as the group icon resource stores it: the header is three WORDs (6
// bytes) and each entry is 14 bytes, where natural alignment would pad an entry to 16, so group +
// 1 lands exactly on the first entry.
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // The RT_ICON resource number of the image this entry describes; the test loads that image by
    // it.
    WORD id;
};
#pragma pack(pop)

class ExecutableResources : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test reads through a null
    // module; the message names the executable's path as the build gave it.
    void SetUp() override { ASSERT_TRUE(module) << "cannot open " << std::string(ZOVREL_EXE_UNIX_PATH); }

    // Finds a resource by name and type, writes its byte size only when size is given, and returns
    // a pointer into the loaded image, or nullptr when the resource is missing. The pointer is
    // valid only while module stays loaded.
    const void* resource(const wchar_t* name, const wchar_t* type, DWORD* size = nullptr) const
    {
        HRSRC found = FindResourceW(module.get(), name, type);
        if (!found) return nullptr;
        if (size) *size = SizeofResource(module.get(), found);
        return LockResource(LoadResource(module.get(), found));
    }

    // Mapped as a data file: the resources can be read without resolving the executable's imports
    // or running any of its code.
    UniqueModule module{LoadLibraryExW(e2e::toolPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)};
};

TEST_F(ExecutableResources, IconGroupHoldsOne128PixelImageWithAlpha)
{
    const auto* group = static_cast<const GroupIconHeader*>(resource(L"DEFAULT_ICON", RT_GROUP_ICON));
    ASSERT_NE(group, nullptr) << "no DEFAULT_ICON group";
    // The count must be 1 before the single entry after the header is read; with zero entries that
    // read would run past the group.
    ASSERT_EQ(group->count, 1);
    const auto* entry = reinterpret_cast<const GroupIconEntry*>(group + 1);
    EXPECT_EQ(entry->width, 128);
    EXPECT_EQ(entry->height, 128);
    EXPECT_EQ(entry->bitCount, 32);

    // The image may be stored as a DIB or as a PNG; what counts is the
    // picture Windows makes of it, so decode it as Windows does.
    DWORD size = 0;
    // const_cast because CreateIconFromResourceEx takes a non-const byte pointer. TRUE asks for an
    // icon rather than a cursor, and 128, 128 for the size Windows renders it at.
    auto* image = static_cast<BYTE*>(const_cast<void*>(resource(MAKEINTRESOURCEW(entry->id), RT_ICON, &size)));
    ASSERT_NE(image, nullptr);
    const UniqueIcon icon(CreateIconFromResourceEx(image, size, TRUE, 0x00030000, 128, 128, 0));
    ASSERT_TRUE(icon) << "Windows cannot decode the stored image";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    // GetIconInfo hands over new colour and mask bitmaps that the caller must delete; wrapping
    // both frees them when the test ends, the unread mask included.
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 128;
    // A negative height asks for top-down rows. 32 bits with BI_RGB gives four bytes per pixel in
    // blue, green, red, alpha order, so byte 3 of each pixel is its alpha.
    format.bmiHeader.biHeight = -128;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // 128 x 128 pixels x 4 bytes = 65,536 bytes.
    std::vector<BYTE> pixels(128u * 128u * 4u);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, colour.get(), 0, 128, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetDIBits returns the number of rows it copied, 0 on failure, so 128 means the whole image
    // was read.
    ASSERT_EQ(rows, 128);
    bool transparent = false;
    bool opaque = false;
    // Passes only with at least one fully transparent and one fully opaque pixel; an image whose
    // alpha is the same value everywhere fails.
    for (size_t i = 0; i < 128u * 128u; ++i) {
        transparent |= pixels[i * 4 + 3] == 0;
        opaque |= pixels[i * 4 + 3] == 255;
    }
    EXPECT_TRUE(transparent && opaque) << "the image has no real alpha channel";
}

TEST_F(ExecutableResources, IconLoadsAt128Pixels)
{
    // Loads the icon by name at 128 x 128 with no flags, then checks that the colour bitmap
    // Windows made has that size.
    const UniqueIcon icon(static_cast<HICON>(LoadImageW(module.get(), L"DEFAULT_ICON", IMAGE_ICON, 128, 128, 0)));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    ASSERT_TRUE(GetObjectW(colour.get(), sizeof bitmap, &bitmap));
    EXPECT_EQ(bitmap.bmWidth, 128);
    EXPECT_EQ(bitmap.bmHeight, 128);
}

// Takes the string by value and lowers it in place, so the searches below ignore case:
// ProductVersion in the block matches productversion.
std::wstring lowered(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

TEST_F(ExecutableResources, VersionIsTheProductsAndAvoidsInstallerWords)
{
    DWORD size = 0;
    // The version block is the RT_VERSION resource with id 1; size is its length in bytes.
    const auto* block = static_cast<const BYTE*>(resource(MAKEINTRESOURCEW(1), RT_VERSION, &size));
    ASSERT_NE(block, nullptr) << "no version block";
    // The block is UTF-16 text and numbers; its strings are what Windows reads.
    const std::wstring text = lowered(std::wstring(reinterpret_cast<const wchar_t*>(block), size / sizeof(wchar_t)));
    EXPECT_NE(text.find(L"productversion"), std::wstring::npos);
    // Any string in the block holding 0.2.0 satisfies this check.
    EXPECT_NE(text.find(L"0.2.0"), std::wstring::npos);
    // Each word is searched in the lowered text, so Setup or INSTALL anywhere fails too, as does a
    // word containing one, such as uninstall.
    for (const wchar_t* word : {L"setup", L"install", L"update", L"patch"}) {
        EXPECT_EQ(text.find(word), std::wstring::npos) << "the version block says " << std::wstring(word).c_str();
    }

    // std::search returns block + size when the four bytes are absent, which the next assertion
    // catches before fixed is read.
    const auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(
        std::search(block, block + size, reinterpret_cast<const BYTE*>("\xBD\x04\xEF\xFE"),
                    reinterpret_cast<const BYTE*>("\xBD\x04\xEF\xFE") + 4));
    ASSERT_LT(reinterpret_cast<const BYTE*>(fixed), block + size) << "no fixed version information";
    // MAKELONG(2, 0) puts 2 in the low word and 0 in the high word, giving 0x00000002; the high
    // word holds the first number of the version, the low word the second.
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 0));  // 0.2
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);              // .0
}

}  // namespace
