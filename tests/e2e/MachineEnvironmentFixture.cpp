/*
 * Puts the machine and user environment into one known start state before each test and lets tests
 * compare the machine scope against it. SetUp clears the tool's undo records in both hives,
 * requires the JDK-shaped folder, deletes JAVA_HOME and JRE_HOME in both scopes and the user PATH,
 * then writes the machine PATH. TearDown clears the undo records again. placed fills in folder
 * placeholders, and machineUnchanged checks for exactly the state SetUp wrote.
 */
#include "tests/e2e/MachineEnvironmentFixture.h"

namespace e2e {

using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

std::wstring replaced(std::wstring text, const std::wstring& key, const std::wstring& value)
{
    // The search resumes after the inserted value, so a value that contains the key is not scanned
    // again. For example, "{jdk}\bin" with value "C:\x" is found at 0, and the next search starts
    // at 4.
    for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

void removeUndoRecords()
{
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        // The result is ignored, so a key that is already absent is not a failure.
        RegDeleteTreeW(root, L"Software\\Zovrel\\JavaEnv");
    }
}

void MachineEnvironmentTest::SetUp()
{
    removeUndoRecords();
    // A failed ASSERT here ends SetUp, and the test body does not run.
    ASSERT_FALSE(jdk.home().empty()) << "the JDK-shaped folder could not be made";
    ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"JAVA_HOME"), ERROR_SUCCESS);
    ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"JRE_HOME"), ERROR_SUCCESS);
    ASSERT_EQ(testsupport::deleteValue(userEnvironment, L"JAVA_HOME"), ERROR_SUCCESS);
    ASSERT_EQ(testsupport::deleteValue(userEnvironment, L"JRE_HOME"), ERROR_SUCCESS);
    ASSERT_EQ(testsupport::deleteValue(userEnvironment, L"PATH"), ERROR_SUCCESS);
    // The value is stored as REG_EXPAND_SZ so %SystemRoot% stays unexpanded; machineUnchanged
    // compares the type as well as the text.
    ASSERT_EQ(testsupport::writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, windowsPath}),
              ERROR_SUCCESS);
}

std::wstring MachineEnvironmentTest::placed(const std::wstring& text) const
{
    return replaced(replaced(text, L"{jdk}", jdk.home()), L"{root}", jdk.root());
}

std::optional<StoredValue> MachineEnvironmentTest::machine(const wchar_t* name) const
{
    return testsupport::readValue(systemEnvironment, name);
}

bool MachineEnvironmentTest::machineUnchanged() const
{
    // An absent PATH compares unequal, because an empty optional never equals a present one.
    return !machine(L"JAVA_HOME") && !machine(L"JRE_HOME") &&
           machine(L"PATH") == StoredValue{REG_EXPAND_SZ, windowsPath};
}

}  // namespace e2e
