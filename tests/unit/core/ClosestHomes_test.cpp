// The homes a failed folder check names as the ones the user likely meant.

#include "ClosestHomes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where a home lives; home() turns this into the perUser and otherProfile flags, which the code
// under test reads.
enum class Profile { none, thisUser, otherUser };

// Builds a JavaHome with only folder, kind and the two profile flags set. With none, both flags
// are false; thisUser sets perUser only, and otherUser sets otherProfile only.
JavaHome home(const wchar_t* folder, JavaKind kind = JavaKind::jdk, Profile profile = Profile::none)
{
    JavaHome found;
    found.folder = folder;
    found.kind = kind;
    found.perUser = profile == Profile::thisUser;
    found.otherProfile = profile == Profile::otherUser;
    return found;
}

// In discovery's order: newest first.
const std::vector<JavaHome> found = {
    home(L"D:\\tools\\jdk-22"),
    home(L"C:\\Program Files\\Java\\jre-21", JavaKind::jre),
    home(L"C:\\Program Files\\Java\\jdk-17.0.10"),
    home(L"C:\\Users\\other\\jdk-17", JavaKind::jdk, Profile::otherUser),
    home(L"C:\\Users\\me\\jdk-17", JavaKind::jdk, Profile::thisUser),
    home(L"C:\\Program Files\\Java\\jdk1.8.0_392"),
};

// The input is lower case and differs only in case from the start of jdk-17.0.10, which therefore
// comes first. jdk1.8.0_392 shares "...\Java\jdk" and comes second. D:\tools\jdk-22 shares
// nothing, yet still fills the third place. The JRE and both profile homes are left out.
TEST(ClosestHomes, LongestSharedBeginningFirstIgnoringCase)
{
    EXPECT_EQ(closestJdkFolders(L"c:\\program files\\java\\jdk-17", found, 3),
              (std::vector<std::wstring>{L"C:\\Program Files\\Java\\jdk-17.0.10",
                                         L"C:\\Program Files\\Java\\jdk1.8.0_392", L"D:\\tools\\jdk-22"}));
}

// An exact match on a home in either profile is still excluded. Asking for five near jre-21 yields
// three, the number of plain JDKs in the list, because the JRE itself never qualifies.
TEST(ClosestHomes, LeavesOutJresAndProfilesAndStopsAtTheLimit)
{
    EXPECT_EQ(closestJdkFolders(L"C:\\Users\\other\\jdk-17", found, 1),
              std::vector<std::wstring>{L"C:\\Program Files\\Java\\jdk-17.0.10"});
    EXPECT_EQ(closestJdkFolders(L"C:\\Users\\me\\jdk-17", found, 1),
              std::vector<std::wstring>{L"C:\\Program Files\\Java\\jdk-17.0.10"});
    EXPECT_EQ(closestJdkFolders(L"C:\\Program Files\\Java\\jre-21x", found, 5).size(), 3u);
}

// E:\jdk shares no beginning with any home, so ties keep discovery order: jdk-22, then
// jdk-17.0.10, with the JRE between them skipped.
TEST(ClosestHomes, EqualsKeepDiscoverysOrder)
{
    EXPECT_EQ(closestJdkFolders(L"E:\\jdk", found, 2),
              (std::vector<std::wstring>{L"D:\\tools\\jdk-22", L"C:\\Program Files\\Java\\jdk-17.0.10"}));
}

}  // namespace
