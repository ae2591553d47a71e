// Java homes planted by someone hostile, as any user can plant them where
// discovery looks, while the tool runs as administrator: a release file
// whose values hold control characters and tabs, a folder name that holds
// controls Windows allows in names, and a version whose number wraps to 17
// in 32 bits. --list must keep its seven columns and name the real
// folders; --jdk 17 must not take the wrapped version for 17.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using testsupport::StoredValue;
using e2e::InstalledJdks;

namespace {

using namespace std::string_literals;

// Every C0 control but LF (which ends the line), DEL, and every C1 control
// as UTF-8.
std::string everyControlCharacterButLineFeed()
{
    std::string text;
    for (char c = 1; c < 0x20; ++c) {
        if (c != '\n') text += c;
    }
    text += '\x7F';
    for (unsigned char c = 0x80; c <= 0x9F; ++c) text += {'\xC2', static_cast<char>(c)};
    return text;
}

// What a script reading the folder column would take for a folder.
const char taintedVendor[] = "Evil\t-\tx86\tJDK\t-\tC:\\Windows\\System32\t-";

// The vendor above with every control character after it, an escape
// sequence in the version, and a NUL on a line of its own.
std::string hostileRelease()
{
    return "IMPLEMENTOR=\""s + taintedVendor + everyControlCharacterButLineFeed() + "\"\r\n" +
           "JAVA_VERSION=\"17.0.9\x1B[2J\"\n" + "OS_ARCH=\"x86\"\n" + "IMPLEMENTOR_VERSION=\"\0\"\n"s;
}

// The redirected bytes, line by line: CRLF line ends, six tabs, and no other
// control character (C0, DEL, or a C1 control in UTF-8).
void expectSevenPrintableColumns(const std::string& bytes)
{
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
        for (size_t at = 0; at < line.size(); ++at) {
            const unsigned char byte = static_cast<unsigned char>(line[at]);
            const unsigned char next = at + 1 < line.size() ? static_cast<unsigned char>(line[at + 1]) : 0;
            const bool control = (byte < 0x20 && byte != '\t') || byte == 0x7F;
            const bool c1Control = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
            EXPECT_FALSE(control || c1Control) << "byte " << at << " of: " << line;
        }
        start = end + 2;
    }
}

TEST_F(InstalledJdks, ListKeepsSevenColumnsWhateverAReleaseFileHolds)
{
    install();
    home(machineFolder, L"jdk-hostile", true, hostileRelease());
    key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\17.0.9", L"JavaHome", machineFolder.path() + L"\\jdk-hostile");

    const e2e::CliResult result = e2e::runRedirected(L"--list");

    ASSERT_EQ(result.exitCode, 0u);
    expectSevenPrintableColumns(result.rawBytes);
    std::vector<std::wstring> expected = expectedList(L"-");
    const std::wstring hostile = L"17.0.9 [2J\tEvil - x86 JDK - C:\\Windows\\System32 -\tx86\tJDK\t-\t" +
                                 machineFolder.path() + L"\\jdk-hostile\t-";
    expected.insert(expected.begin() + 3, hostile);
    EXPECT_EQ(e2e::linesOf(result.output), expected) << result.rawBytes;
}

// Windows refuses C0 controls in a file name, not C1 or bidirectional ones;
// a home whose folder holds one could not be listed by its real name.
TEST_F(InstalledJdks, ListLeavesOutAFolderNamedWithControlCharacters)
{
    install();
    const std::wstring csi = L"jdk-17.0.9\x009B" L"2J";
    const std::wstring bidiOverride = L"jdk-17.0.9\x202E" L"exe.txt";
    for (const std::wstring& name : {csi, bidiOverride}) {
        home(machineFolder, name, true, e2e::release("17.0.9", "Oracle Corporation"));
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\" + name, L"JavaHome", machineFolder.path() + L"\\" + name);
    }

    const e2e::CliResult result = e2e::runRedirected(L"--list");

    ASSERT_EQ(result.exitCode, 0u);
    expectSevenPrintableColumns(result.rawBytes);
    EXPECT_EQ(e2e::linesOf(result.output), expectedList(L"-")) << result.rawBytes;
}

class WrappedVersion : public InstalledJdks {
protected:
    // 4294967313 is 2^32 + 17: read into 32 bits it would be 17, and 17.0.99
    // would win over the real 17.0.9.
    void installBoth()
    {
        home(machineFolder, L"jdk-wrapped", true, e2e::release("4294967313.0.99", "Evil"));
        home(machineFolder, L"jdk-17.0.9", true, e2e::release("17.0.9", "Oracle Corporation"));
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\17", L"JavaHome", wrapped());
        key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\17.0.9", L"JavaHome", real());
    }

    std::wstring wrapped() const { return machineFolder.path() + L"\\jdk-wrapped"; }
    std::wstring real() const { return machineFolder.path() + L"\\jdk-17.0.9"; }
};

class WrappedVersionJdk : public WrappedVersion, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(WrappedVersionJdk, TakesTheRealSeventeen)
{
    installBoth();

    const e2e::CliResult result = e2e::runRedirected(std::wstring(L"--jdk ") + GetParam());

    ASSERT_EQ(result.exitCode, 0u) << result.rawBytes;
    EXPECT_EQ(e2e::linesOf(result.output).at(0), L"选用已安装的 JDK：" + real());
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, real()}));
}

INSTANTIATE_TEST_SUITE_P(Versions, WrappedVersionJdk, testing::Values(L"17", L"newest"));

TEST_F(WrappedVersion, ListShowsTheWrappedVersionAsWrittenButLast)
{
    installBoth();

    const e2e::CliResult result = e2e::runRedirected(L"--list");

    ASSERT_EQ(result.exitCode, 0u);
    const std::vector<std::wstring> expected = {
        L"17.0.9\tOracle Corporation\tx86\tJDK\t-\t" + real() + L"\t-",
        L"4294967313.0.99\tEvil\tx86\tJDK\t-\t" + wrapped() + L"\t-",
    };
    EXPECT_EQ(e2e::linesOf(result.output), expected) << result.rawBytes;
}

}  // namespace
