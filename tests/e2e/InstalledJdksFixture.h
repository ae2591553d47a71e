#pragma once
// Java homes installed the way their installers leave them, for the tests of
// --list, --jdk and the window's chooser: three homes outside every user
// profile named by HKLM registry keys (a JDK 17.0.10, a JRE 21.0.2 and a JDK
// 1.8.0_392) and a per-user JDK 22 in this user's profile named by an HKCU
// key; all x86, the architecture of the test prefix. Keys and folders go
// when the test ends.

#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {

inline std::string release(const char* version, const char* vendor)
{
    return std::string("IMPLEMENTOR=\"") + vendor + "\"\nJAVA_VERSION=\"" + version + "\"\nOS_ARCH=\"x86\"\n";
}

class InstalledJdks : public MachineEnvironmentTest {
protected:
    void SetUp() override
    {
        MachineEnvironmentTest::SetUp();
        ASSERT_FALSE(machineFolder.path().empty());
        ASSERT_FALSE(userFolder.path().empty());
    }

    // Installs the four homes the tests expect and their registry keys.
    void install()
    {
        home(machineFolder, L"jdk-17.0.10", true, release("17.0.10", "Oracle Corporation"));
        home(machineFolder, L"jre-21", false, release("21.0.2", "Eclipse Adoptium"));
        home(machineFolder, L"jdk1.8.0_392", true, release("1.8.0_392", "Oracle Corporation"));
        home(userFolder, L"jdk-22", true, release("22", "Oracle Corporation"));
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\17.0.10", L"JavaHome", jdk17());
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Eclipse Adoptium\\JRE\\21.0.2.13", L"hotspot\\MSI", L"Path",
            jre21());
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\Java Development Kit\\1.8.0_392", L"JavaHome", jdk8());
        key(HKEY_CURRENT_USER, L"SOFTWARE\\JavaSoft\\JDK\\22", L"JavaHome", jdk22());
    }

    std::wstring jdk17() const { return machineFolder.path() + L"\\jdk-17.0.10"; }
    std::wstring jre21() const { return machineFolder.path() + L"\\jre-21"; }
    std::wstring jdk8() const { return machineFolder.path() + L"\\jdk1.8.0_392"; }
    std::wstring jdk22() const { return userFolder.path() + L"\\jdk-22"; }

    std::vector<std::wstring> expectedList(const wchar_t* jdk17Mark) const
    {
        return {
            L"22\tOracle Corporation\tx86\tJDK\tuser\t" + jdk22() + L"\t-",
            L"21.0.2\tEclipse Adoptium\tx86\tJRE\t-\t" + jre21() + L"\t-",
            L"17.0.10\tOracle Corporation\tx86\tJDK\t-\t" + jdk17() + L"\t" + jdk17Mark,
            L"1.8.0_392\tOracle Corporation\tx86\tJDK\t-\t" + jdk8() + L"\t-",
        };
    }

    testsupport::TempFolder machineFolder{L"C:", L"zovrel installed jdks"};
    testsupport::TempFolder userFolder{L"zovrel user jdks"};

    // A home `name` in `folder`: bin\java.exe, also bin\javac.exe for a JDK,
    // and a release file holding `releaseText`.
    static void home(const testsupport::TempFolder& folder, const std::wstring& name, bool jdk,
                     const std::string& releaseText)
    {
        ASSERT_TRUE(folder.writeFile(name + L"\\bin\\java.exe"));
        if (jdk) {
            ASSERT_TRUE(folder.writeFile(name + L"\\bin\\javac.exe"));
        }
        ASSERT_TRUE(folder.writeFile(name + L"\\release", releaseText));
    }

    // A key under `hive` whose `value` names `folder`, removed when the test ends.
    void key(HKEY hive, const std::wstring& subKey, const std::wstring& value, const std::wstring& folder)
    {
        key(hive, subKey, L"", value, folder);
    }

    void key(HKEY hive, const std::wstring& subKey, const std::wstring& below, const std::wstring& value,
             const std::wstring& folder)
    {
        keys.push_back(std::make_unique<testsupport::TemporaryKey>(hive, subKey));
        ASSERT_EQ(keys.back()->writeString(below, value, folder), ERROR_SUCCESS);
    }

private:
    std::vector<std::unique_ptr<testsupport::TemporaryKey>> keys;
};

}  // namespace e2e
