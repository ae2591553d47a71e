// The policy values, the machine's architecture and the target folders, in
// the tests' 32-bit prefix.

#include "InstallEnvironment.h"

#include "tests/support/Registry.h"

#include <gtest/gtest.h>

namespace {

// Checks the install settings read from the machine: the Index and Mirror policy values under
// installPolicyKey, the reported architecture, and the user and machine JDK folders, compared
// against the process environment.
const testsupport::RegistryLocation policy{HKEY_LOCAL_MACHINE, installPolicyKey};

// Returns an empty string when the variable is unset (length 0) or does not fit, because then the
// returned length is the size needed, which is MAX_PATH or more.
std::wstring environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return std::wstring(value, length < MAX_PATH ? length : 0);
}

class Policy : public ::testing::Test {
protected:
    // Removes both values after each test, so AbsentOrOfAnotherTypeIsEmpty, which writes only
    // Index, never sees a Mirror left by ReadsIndexAndMirror.
    void TearDown() override
    {
        testsupport::deleteValue(policy, L"Index");
        testsupport::deleteValue(policy, L"Mirror");
    }
};

TEST_F(Policy, ReadsIndexAndMirror)
{
    ASSERT_EQ(testsupport::writeValue(policy, L"Index", {REG_SZ, L"https://index.lab.example"}), ERROR_SUCCESS);
    ASSERT_EQ(testsupport::writeValue(policy, L"Mirror", {REG_SZ, L"https://mirror.lab.example/adoptium"}),
              ERROR_SUCCESS);
    const InstallPolicy read = readInstallPolicy();
    EXPECT_EQ(read.index, L"https://index.lab.example");
    EXPECT_EQ(read.mirror, L"https://mirror.lab.example/adoptium");
}

TEST_F(Policy, AbsentOrOfAnotherTypeIsEmpty)
{
    // A DWORD under Index is not a string and must read as empty, just like the Mirror value that
    // is absent.
    ASSERT_EQ(testsupport::writeDword(policy, L"Index", 1), ERROR_SUCCESS);
    const InstallPolicy read = readInstallPolicy();
    EXPECT_EQ(read.index, L"");
    EXPECT_EQ(read.mirror, L"");
}

TEST(MachineArchitecture, IsTheMachinesInThe32BitPrefix)
{
    EXPECT_EQ(machineArchitecture(), L"x86");
}

TEST(TargetFolders, UserScopeUnderTheProfile)
{
    std::wstring folder;
    ASSERT_EQ(userJdksFolder(folder), S_OK);
    EXPECT_EQ(folder, environment(L"USERPROFILE") + L"\\.jdks");
}

TEST(TargetFolders, MachineScopeUnderProgramFiles)
{
    std::wstring folder;
    ASSERT_EQ(machineJdksFolder(L"x64", folder), S_OK);
    EXPECT_EQ(folder, environment(L"ProgramFiles") + L"\\Eclipse Adoptium");
    ASSERT_EQ(machineJdksFolder(L"x86", folder), S_OK);
    EXPECT_EQ(folder, environment(L"ProgramFiles") + L"\\Eclipse Adoptium") << "one Program Files on 32-bit Windows";
}

}  // namespace
