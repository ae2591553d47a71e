// The environment operations of SystemHelper (getVariable, setVariable,
// removeVariable, countVariables) and readScopeVariable against the
// "WScript.Shell" stand-in of the test prefix, and the helper's COM balance.

#include "CaseName.h"
#include "EnvironmentFixture.h"
#include "ScriptedObject.h"
#include "TextConversion.h"
#include "tests/support/ParamPrint.h"
#include "tests/support/Registry.h"

#include <functional>
#include <optional>
#include <thread>

namespace {

using testsupport::StoredValue;
using unittest::EmptyUserScopeTest;
using unittest::EnvironmentTest;
using unittest::scratchA;
using unittest::scratchB;

// Maps the helper's userScope flag to the registry location the test support reads directly, so a
// test can check what a call stored without going back through the helper.
const testsupport::RegistryLocation& scopeOf(bool userScope)
{
    return testsupport::environmentOf(userScope);
}

// ---- writes and reads ---------------------------------------------------

struct WriteCase {
    const char* name;
    bool userScope;
    // The narrow text passed to setVariable, which getVariable must also give back unchanged.
    Text value;
    // The registry type and wide text that must be found directly in the scope after the write.
    StoredValue stored;
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to show the case in failure
// output: the scope, a short form of the value and the registry type name.
void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << (c.userScope ? "user " : "system ") << testsupport::brief(c.value) << " as "
         << testsupport::registryTypeName(c.stored.type);
}

class WriteTest : public EnvironmentTest, public ::testing::WithParamInterface<WriteCase> {};

// The value is stored as given, REG_EXPAND_SZ exactly when it holds a
// %NAME% reference, and reads back unexpanded.
TEST_P(WriteTest, StoresTheValueAndReadsItBack)
{
    const WriteCase& testCase = GetParam();
    // clearCause first so that lastCause afterwards reflects only this setVariable call; S_OK then
    // means the write left no error behind.
    clearCause();
    EXPECT_TRUE(helper->setVariable(testCase.userScope, scratchA, testCase.value));
    EXPECT_EQ(lastCause(), S_OK);
    // Reads the registry directly, not through the helper, so a wrong type or altered text shows
    // here even when getVariable would read it back the same.
    EXPECT_EQ(testsupport::readValue(scopeOf(testCase.userScope), toWide(scratchA)), testCase.stored);
    EXPECT_EQ(helper->getVariable(testCase.userScope, scratchA), testCase.value);
}

// Example: "100%" has a percent sign with no closing one, so it stays REG_SZ, while
// "a;%JAVA_HOME%\\bin" holds a whole %NAME% pair and becomes REG_EXPAND_SZ. The 300-character
// value is longer than 255 bytes, and the empty value must still be stored as an empty REG_SZ.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteTest,
    ::testing::Values(
        WriteCase{"SystemPlain", false, "C:\\jdk1.8", {REG_SZ, L"C:\\jdk1.8"}},
        WriteCase{"UserPlain", true, "C:\\jdk1.8", {REG_SZ, L"C:\\jdk1.8"}},
        WriteCase{"SystemReference", false, "%JAVA_HOME%\\jre", {REG_EXPAND_SZ, L"%JAVA_HOME%\\jre"}},
        WriteCase{"UserReference", true, "a;%JAVA_HOME%\\bin", {REG_EXPAND_SZ, L"a;%JAVA_HOME%\\bin"}},
        WriteCase{"LonePercentIsNoReference", false, "100%", {REG_SZ, L"100%"}},
        WriteCase{"Chinese", false, "D:\\\xB9\xA4\xBE\xDF\\jdk", {REG_SZ, L"D:\\\u5DE5\u5177\\jdk"}},
        WriteCase{"LongerThan255Bytes", false, Text(300, 'v'), {REG_SZ, std::wstring(300, L'v')}},
        WriteCase{"EmptyValue", true, "", {REG_SZ, L""}}),
    unittest::caseName<WriteCase>);

// A name stored in neither scope reads as an empty string, not as a failure.
TEST_F(EnvironmentTest, AbsentNameReadsEmpty)
{
    EXPECT_EQ(helper->getVariable(false, scratchA), "");
    EXPECT_EQ(helper->getVariable(true, scratchA), "");
}

struct FallbackCase {
    const char* name;
    std::optional<Text> inScope;  // nothing: the scope lacks the name
    // Set on this process with SetEnvironmentVariableA before the read; it is the expected result
    // of the system-scope read.
    Text inProcess;
};

void PrintTo(const FallbackCase& c, std::ostream* out)
{
    *out << "scope " << testsupport::brief(c.inScope) << ", process " << testsupport::brief(c.inProcess);
}

class ProcessFallbackTest : public EnvironmentTest, public ::testing::WithParamInterface<FallbackCase> {};

// A name the scope lacks, or holds empty, is read from the process's own
// environment instead, whole however long it is.
TEST_P(ProcessFallbackTest, ReadsTheProcessEnvironment)
{
    const FallbackCase& testCase = GetParam();
    // Only a case with a scope value writes the system scope: nullopt leaves the name absent
    // there, and Text() stores it empty, and both must fall through to the process.
    if (testCase.inScope) {
        ASSERT_TRUE(helper->setVariable(false, scratchA, *testCase.inScope));
    }
    // Only the user scope holds a value: a system read must not see it.
    ASSERT_TRUE(helper->setVariable(true, scratchA, "user value"));
    // SetEnvironmentVariableA changes only this process's environment block, so the registry stays
    // as arranged and the process is the only source of the expected text.
    ASSERT_TRUE(SetEnvironmentVariableA(scratchA, testCase.inProcess.c_str()));
    EXPECT_EQ(helper->getVariable(false, scratchA), testCase.inProcess);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessFallbackTest,
                         ::testing::Values(FallbackCase{"NameAbsent", std::nullopt, "from process"},
                                           FallbackCase{"ValueEmpty", Text(), "from process"},
                                           FallbackCase{"ChineseValue", std::nullopt, "\xD6\xD0\xCE\xC4 value"},
                                           FallbackCase{"LongerThan255Bytes", std::nullopt, Text(300, 'p')}),
                         unittest::caseName<FallbackCase>);

// The process is read only when the scope has nothing: a non-empty system value is returned
// although the process holds a different one.
TEST_F(EnvironmentTest, ScopeValueWinsOverTheProcessValue)
{
    ASSERT_TRUE(helper->setVariable(false, scratchA, "from scope"));
    ASSERT_TRUE(SetEnvironmentVariableA(scratchA, "from process"));
    EXPECT_EQ(helper->getVariable(false, scratchA), "from scope");
}

// ---- remove and count ---------------------------------------------------

TEST_F(EnvironmentTest, RemoveTakesThePresentNameAway)
{
    // Both scopes go through the same set, remove and direct-read steps; readValue testing false
    // proves the value name is gone from the registry.
    for (bool userScope : {false, true}) {
        ASSERT_TRUE(helper->setVariable(userScope, scratchA, "x"));
        EXPECT_TRUE(helper->removeVariable(userScope, scratchA));
        EXPECT_FALSE(testsupport::readValue(scopeOf(userScope), toWide(scratchA))) << "userScope " << userScope;
    }
}

// Removing a name that is not there counts as success in both scopes, so a caller needs no
// existence check first.
TEST_F(EnvironmentTest, RemovingAnAbsentNameIsTrue)
{
    EXPECT_TRUE(helper->removeVariable(false, scratchA));
    EXPECT_TRUE(helper->removeVariable(true, scratchA));
}

TEST_F(EnvironmentTest, CountIsTheNumberOfVariablesInTheScope)
{
    // One name goes to the user scope and another to the system scope, so each scope holds at
    // least one variable when its count is compared.
    ASSERT_TRUE(helper->setVariable(true, scratchA, "1"));
    ASSERT_TRUE(helper->setVariable(false, scratchB, "2"));
    for (bool userScope : {false, true}) {
        // The expected count is the number of value names found directly in the scope's key at
        // this moment, not a fixed number, so whatever the scope already held is counted too.
        const auto stored = static_cast<int32_t>(testsupport::valueNames(scopeOf(userScope)).size());
        clearCause();
        EXPECT_EQ(helper->countVariables(userScope), stored) << "userScope " << userScope;
        EXPECT_EQ(lastCause(), S_OK);
    }
    // countVariables with no argument must match the system-scope count, so its default is the
    // system scope.
    EXPECT_EQ(helper->countVariables(), helper->countVariables(false)) << "userScope left out";
}


// A scope with no variables counts 0; -1 is kept for the case below where the shell object cannot
// be created.
TEST_F(EmptyUserScopeTest, CountOfAnEmptyScopeIsZero)
{
    EXPECT_EQ(helper->countVariables(true), 0);
}

// ---- failures -----------------------------------------------------------

struct FailureCase {
    const char* name;
    std::function<std::string(SystemHelper&)> run;  // the result, printed
    // The printed form that run must give: bools via printed, counts via std::to_string.
    std::string expected;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name << " gives " << testsupport::brief(c.expected);
}

// Turns a bool into the text compared with FailureCase::expected, so boolean and numeric results
// share one string column.
std::string printed(bool value)
{
    return value ? "true" : "false";
}

// When the shell object cannot be created, getVariable gives "" without falling back to the
// process (scratchB is set there by the test), set and remove are false, count is -1, and
// listVariables gives -1 with its list still one entry long.
const std::vector<FailureCase> unavailableCases{
    {"GetIgnoresTheProcessEnvironment", [](SystemHelper& helper) { return helper.getVariable(false, scratchB); }, ""},
    {"Set", [](SystemHelper& helper) { return printed(helper.setVariable(false, scratchA, "new")); }, "false"},
    {"Remove", [](SystemHelper& helper) { return printed(helper.removeVariable(false, scratchB)); }, "false"},
    {"Count", [](SystemHelper& helper) { return std::to_string(helper.countVariables(true)); }, "-1"},
    {"List",
     [](SystemHelper& helper) {
         // The list starts with one entry, so its size afterwards shows whether the failed listing
         // cleared it or added to it; 1 means it was left as it was.
         TextList entries{"kept"};
         const int32_t count = helper.listVariables(true, entries);
         return std::to_string(count) + " " + std::to_string(entries.size());
     },
     "-1 1"}};

class UnavailableShellTest : public EnvironmentTest, public ::testing::WithParamInterface<FailureCase> {};

// Without the shell object each operation gives its creation-failure value,
// changes nothing and leaves the creation error as the cause.
TEST_P(UnavailableShellTest, GivesTheCreationFailureValue)
{
    // Arranged before the shell is made unavailable: scratchB is stored in the system scope and
    // set in the process, so the Get row proves the process is not read and the Remove row can be
    // seen leaving the stored value.
    ASSERT_TRUE(helper->setVariable(false, scratchB, "stored"));
    ASSERT_TRUE(SetEnvironmentVariableA(scratchB, "in process"));
    // Constructed after the setup writes, so those succeed and only the call in run meets the
    // unavailable shell.
    const unittest::UnregisteredShell unavailable;
    clearCause();
    EXPECT_EQ(GetParam().run(*helper), GetParam().expected);
    EXPECT_TRUE(FAILED(lastCause())) << std::hex << lastCause();
    // scratchA must still be absent from the system scope, so a failed Set wrote nothing; scratchB
    // must still hold its REG_SZ value, so a failed Remove deleted nothing.
    EXPECT_FALSE(testsupport::readValue(testsupport::systemEnvironment, toWide(scratchA)));
    EXPECT_EQ(testsupport::readValue(testsupport::systemEnvironment, toWide(scratchB)),
              (StoredValue{REG_SZ, L"stored"}));
}

INSTANTIATE_TEST_SUITE_P(Operations, UnavailableShellTest, ::testing::ValuesIn(unavailableCases),
                         unittest::caseName<FailureCase>);

TEST_F(EnvironmentTest, RefusedSystemWriteIsFalseWithAccessDenied)
{
    ASSERT_TRUE(helper->setVariable(false, scratchA, "old"));
    const testsupport::StandInSwitch refuse(standin::refuseSystemWrites);
    clearCause();
    EXPECT_FALSE(helper->setVariable(false, scratchA, "new"));
    EXPECT_EQ(lastCause(), E_ACCESSDENIED);
    // The old value is still stored, so a refused write leaves the registry as it was.
    EXPECT_EQ(testsupport::readValue(testsupport::systemEnvironment, toWide(scratchA)), (StoredValue{REG_SZ, L"old"}));
    EXPECT_TRUE(helper->setVariable(true, scratchA, "user writes still work"));
}

// A failed "Remove" counts as nothing returned, which is success.
TEST_F(EnvironmentTest, RefusedSystemRemoveIsStillTrue)
{
    ASSERT_TRUE(helper->setVariable(false, scratchA, "kept"));
    const testsupport::StandInSwitch refuse(standin::refuseSystemWrites);
    clearCause();
    EXPECT_TRUE(helper->removeVariable(false, scratchA));
    EXPECT_EQ(lastCause(), E_ACCESSDENIED);
    // Checked in the registry directly: the value is still present, so a true from removeVariable
    // does not prove the name was deleted, and lastCause is where the refusal shows.
    EXPECT_TRUE(testsupport::readValue(testsupport::systemEnvironment, toWide(scratchA)));
}

// A shell object whose collection answers nothing: every call after
// "Environment" fails, which gives the "later call fails" column.
class FailingCollectionTest : public EnvironmentTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        // The shell is given only an "Environment" property get that answers the collection; the
        // collection gets no members, so the calls made on it fail, and the test expects
        // DISP_E_UNKNOWNNAME as the cause.
        shell->addMember(L"Environment", DISPATCH_PROPERTYGET, unittest::answerObject(collection));
    }

    ComPtr<unittest::ScriptedObject> shell = unittest::ScriptedObject::make();
    ComPtr<unittest::ScriptedObject> collection = unittest::ScriptedObject::make();
};

// When the shell works but its collection fails, Get falls back to the process value, Set is
// false, Remove is true, Count is 0 rather than -1, and List gives 1 with its single entry still
// there.
const std::vector<FailureCase> failingCollectionCases{
    {"GetFallsBackToTheProcess", [](SystemHelper& helper) { return helper.getVariable(false, scratchB); },
     "in process"},
    {"Set", [](SystemHelper& helper) { return printed(helper.setVariable(false, scratchA, "new")); }, "false"},
    {"Remove", [](SystemHelper& helper) { return printed(helper.removeVariable(false, scratchB)); }, "true"},
    {"Count", [](SystemHelper& helper) { return std::to_string(helper.countVariables(false)); }, "0"},
    {"List",
     [](SystemHelper& helper) {
         TextList entries{"kept"};
         const int32_t count = helper.listVariables(false, entries);
         return std::to_string(count) + " " + std::to_string(entries.size());
     },
     "1 1"}};

TEST_P(FailingCollectionTest, GivesTheLaterFailureValueAndReleasesBothObjects)
{
    ASSERT_TRUE(SetEnvironmentVariableA(scratchB, "in process"));
    const ULONG shellReferences = shell->references();
    const ULONG collectionReferences = collection->references();
    {
        const unittest::ClassStandIn standIn(L"WScript.Shell", shell);
        ASSERT_TRUE(standIn.registered());
        clearCause();
        EXPECT_EQ(GetParam().run(*helper), GetParam().expected);
        EXPECT_EQ(lastCause(), DISP_E_UNKNOWNNAME);
    }
    EXPECT_EQ(shell->references(), shellReferences);
    EXPECT_EQ(collection->references(), collectionReferences);
    // Other dispatch kinds may have been tried first and refused; only the last one must be the
    // property get that bound. Every row uses the system scope, which reaches the shell as the
    // single argument "system".
    const std::vector<WORD> environmentCalls = shell->kindsTried(L"Environment");
    ASSERT_FALSE(environmentCalls.empty());
    EXPECT_EQ(environmentCalls.back(), DISPATCH_PROPERTYGET);
    EXPECT_EQ(shell->calls().back().arguments, std::vector<std::wstring>{L"system"});
}

INSTANTIATE_TEST_SUITE_P(Operations, FailingCollectionTest, ::testing::ValuesIn(failingCollectionCases),
                         unittest::caseName<FailureCase>);

// ---- the scope-only read ------------------------------------------------

TEST_F(EnvironmentTest, ScopeReadGivesTheStoredValueUnexpanded)
{
    // The value holds a %NAME% reference, so a read that expanded it would come back changed;
    // readScopeVariable gives the text as stored.
    ASSERT_TRUE(helper->setVariable(false, scratchA, "%SystemRoot%\\system32"));
    std::wstring value;
    EXPECT_EQ(readScopeVariable(false, toWide(scratchA), value), S_OK);
    EXPECT_EQ(value, L"%SystemRoot%\\system32");
}

// Thai, Hangul, a character outside the BMP, a combining accent and a letter
// that code page 936 would turn into a look-alike: none may become '?'.
TEST_F(EnvironmentTest, ScopeWriteAndReadKeepEveryCharacter)
{
    const std::wstring value = L"C:\\\u0E44\u0E17\u0E22;D:\\\uD55C\uAE00;E:\\\U0001F600;F:\\e\u0301;G:\\Zo\u00EB";
    // writeScopeVariable takes wide text, so no narrow conversion is involved; the value holds no
    // %NAME% reference, so the direct read must find REG_SZ.
    ASSERT_EQ(writeScopeVariable(false, toWide(scratchA), value), S_OK);
    std::wstring read;
    EXPECT_EQ(readScopeVariable(false, toWide(scratchA), read), S_OK);
    EXPECT_EQ(read, value);
    EXPECT_EQ(testsupport::readValue(testsupport::systemEnvironment, toWide(scratchA)),
              (testsupport::StoredValue{REG_SZ, value}));
}

TEST_F(EnvironmentTest, ScopeReadNeverFallsBackToTheProcess)
{
    ASSERT_TRUE(SetEnvironmentVariableA(scratchA, "in process"));
    // value starts non-empty to show that reading an absent name clears it; the process value set
    // above is not used, and S_OK means absence is no error.
    std::wstring value = L"old";
    EXPECT_EQ(readScopeVariable(false, toWide(scratchA), value), S_OK);
    EXPECT_EQ(value, L"");
}

TEST_F(EnvironmentTest, ScopeReadReportsTheCreationFailure)
{
    ASSERT_TRUE(helper->setVariable(false, scratchA, "stored"));
    // With the shell unavailable the read fails and still empties value, so no stale text is left
    // in it.
    const unittest::UnregisteredShell unavailable;
    std::wstring value = L"old";
    EXPECT_TRUE(FAILED(readScopeVariable(false, toWide(scratchA), value)));
    EXPECT_EQ(value, L"");
}

// ---- COM initialisation balance -----------------------------------------

// What CoInitialize answers on a new thread after `scenario` ran there:
// S_OK when the thread's COM count is back at 0, S_FALSE when it is higher.
HRESULT initialisationAfter(const std::function<void()>& scenario)
{
    HRESULT answer = E_FAIL;
    // A new thread starts with no COM initialisation, so whatever count CoInitialize then sees
    // comes only from scenario.
    std::thread thread([&] {
        scenario();
        // CoInitialize gives S_OK when it raises the count from 0 to 1 and S_FALSE when the thread
        // was already initialised; that is how the count scenario left behind is observed.
        answer = CoInitialize(nullptr);
        // Leave the thread as it came, whatever the count.
        while (CoInitialize(nullptr) == S_FALSE) {
            CoUninitialize();
            CoUninitialize();
        }
        CoUninitialize();
    });
    thread.join();
    return answer;
}

struct BalanceCase {
    const char* name;
    int operations;  // run on the first helper
    bool withCopy;   // a copy is made and destroyed too
    // S_OK if the destroyed helpers brought the thread's count back to 0, S_FALSE if an
    // initialisation is left over.
    HRESULT expected;
};

void PrintTo(const BalanceCase& c, std::ostream* out)
{
    *out << c.operations << " operations" << (c.withCopy ? " and a copy" : "") << ": "
         << testsupport::hex(c.expected);
}

class ComBalanceTest : public ::testing::TestWithParam<BalanceCase> {};

// n environment operations leave n initialisations; each destroyed helper
// (the copy included) takes exactly one away.
TEST_P(ComBalanceTest, EachDestroyUninitialisesOnce)
{
    const BalanceCase& testCase = GetParam();
    const HRESULT answer = initialisationAfter([&] {
        SystemHelperPtr helper = SystemHelper::create();
        // countVariables(true) serves only as an operation that initialises COM; its result is
        // ignored.
        for (int index = 0; index < testCase.operations; ++index) helper->countVariables(true);
        // reset destroys the copy at once, so its uninitialisation happens while the original
        // helper still lives.
        if (testCase.withCopy) helper->copy().reset();
    });
    EXPECT_EQ(answer, testCase.expected);
}

// Example: two operations leave 2 initialisations and destroying the helper takes 1 away, so 1 is
// left and CoInitialize gives S_FALSE; destroying a copy as well takes away the second, giving
// S_OK.
INSTANTIATE_TEST_SUITE_P(Cases, ComBalanceTest,
                         ::testing::Values(BalanceCase{"OneOperation", 1, false, S_OK},
                                           BalanceCase{"TwoOperations", 2, false, S_FALSE},
                                           BalanceCase{"TwoOperationsAndACopy", 2, true, S_OK},
                                           BalanceCase{"ThreeOperationsAndACopy", 3, true, S_FALSE}),
                         unittest::caseName<BalanceCase>);

// Creation and copy leave the thread uninitialised; then two initialisations
// are taken away again by the two destroys.
TEST(ComBalance, CreationAndCopyMakeNoComCall)
{
    HRESULT afterCreation = E_FAIL;
    const HRESULT answer = initialisationAfter([&] {
        SystemHelperPtr helper = SystemHelper::create();
        SystemHelperPtr copy = helper->copy();
        // Creation and copy made no COM call, so this first CoInitialize gives S_OK; with the
        // second one the count is 2, exactly what the two destroys at the end of the lambda take
        // away.
        afterCreation = CoInitialize(nullptr);
        CoInitialize(nullptr);
        EXPECT_NE(copy.get(), helper.get());
        // The copy is a separate helper that shares the same operations object, compared by
        // address.
        EXPECT_EQ(&copy->operations(), &helper->operations());
    });
    EXPECT_EQ(afterCreation, S_OK);
    EXPECT_EQ(answer, S_OK);
}

TEST(ComBalance, ScopeReadBalancesItsOwnInitialisation)
{
    std::wstring value;
    // A free function has no helper whose destroy could balance it later, so the read must undo
    // its own initialisation; S_OK shows the count is back at 0.
    const HRESULT answer = initialisationAfter([&] { readScopeVariable(true, L"PATH", value); });
    EXPECT_EQ(answer, S_OK);
}

}  // namespace
