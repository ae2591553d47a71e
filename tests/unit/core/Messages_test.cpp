// The words shown for a configuration outcome. The expected texts are written
// out here, not taken from the product's headers, so a changed text is noticed.

#include "Messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Tests compare the whole success text, so any change to the product's wording fails them.
const std::wstring successText = L"配置Java环境成功！";

// cause and error default to none and 0, as for a variable that was written or already right.
VariableOutcome outcomeOf(const wchar_t* name, VariableState state, FailureCause cause = FailureCause::none,
                          long error = 0)
{
    VariableOutcome outcome;
    outcome.name = name;
    outcome.state = state;
    outcome.cause = cause;
    outcome.error = error;
    return outcome;
}

// Fills only the three variable outcomes; any other member keeps its default.
ConfigurationOutcome outcomeWith(VariableOutcome javaHome, VariableOutcome jreHome, VariableOutcome path)
{
    ConfigurationOutcome outcome;
    outcome.javaHome = javaHome;
    outcome.jreHome = jreHome;
    outcome.path = path;
    return outcome;
}

const VariableOutcome javaHomeWritten = outcomeOf(L"JAVA_HOME", VariableState::written);
const VariableOutcome jreHomeWritten = outcomeOf(L"JRE_HOME", VariableState::written);
const VariableOutcome pathWritten = outcomeOf(L"PATH", VariableState::written);

// Counts matches that do not overlap by resuming after each one. For example, "aaaa" holds "aa"
// twice. The caller skips empty causes.
std::size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// upToDate counts as success in the same way as written, alone or mixed with written variables.
TEST(OutcomeMessage, SuccessWhenEveryVariableIsWrittenOrAlreadyRight)
{
    EXPECT_EQ(describeOutcome(outcomeWith(javaHomeWritten, jreHomeWritten, pathWritten)), successText);
    EXPECT_EQ(describeOutcome(outcomeWith(javaHomeWritten, jreHomeWritten,
                                          outcomeOf(L"PATH", VariableState::upToDate))),
              successText);
}

// expectedParts are substrings that must each appear; the wording around them may change.
struct FailureCase {
    const char* label;
    ConfigurationOutcome outcome;
    std::vector<std::wstring> expectedParts;
};

// Lets gtest print a failing parameter by its label.
std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.label;
}

const VariableOutcome javaHomeRefused =
    outcomeOf(L"JAVA_HOME", VariableState::notWritten, FailureCause::accessDenied, E_ACCESSDENIED);
const VariableOutcome jreHomeRefused =
    outcomeOf(L"JRE_HOME", VariableState::notWritten, FailureCause::accessDenied, E_ACCESSDENIED);

// Each row sets one mix of states and causes. Several parts end in "\n" so that a whole list line
// is matched and no longer list can satisfy it. The PATH with notAttempted in the shell-missing
// row is expected in the same list as the notWritten variables. The hex parts show the codes
// E_FAIL (0x80004005) and DISP_E_BADPARAMCOUNT (0x8002000E).
const FailureCase failureCases[] = {
    {"every write refused",
     outcomeWith(javaHomeRefused, jreHomeRefused,
                 outcomeOf(L"PATH", VariableState::notWritten, FailureCause::accessDenied, E_ACCESSDENIED)),
     {L"已写入：无\n", L"未写入：JAVA_HOME、JRE_HOME、PATH\n", L"管理员权限", L"右键", L"“以管理员身份运行”"}},
    {"refused while PATH needed nothing",
     outcomeWith(javaHomeRefused, jreHomeRefused, outcomeOf(L"PATH", VariableState::upToDate)),
     {L"已写入：无\n", L"未写入：JAVA_HOME、JRE_HOME\n", L"已是正确的值，无需修改：PATH\n", L"以管理员身份运行"}},
    {"refused where JRE_HOME and PATH were right already",
     outcomeWith(javaHomeRefused, outcomeOf(L"JRE_HOME", VariableState::upToDate), outcomeOf(L"PATH", VariableState::upToDate)),
     {L"已写入：无\n", L"未写入：JAVA_HOME\n", L"已是正确的值，无需修改：JRE_HOME、PATH\n"}},
    {"shell object missing",
     outcomeWith(outcomeOf(L"JAVA_HOME", VariableState::notWritten, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG),
                 outcomeOf(L"JRE_HOME", VariableState::notWritten, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG),
                 outcomeOf(L"PATH", VariableState::notAttempted, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG)),
     {L"未写入：JAVA_HOME、JRE_HOME、PATH\n", L"Windows Script Host", L"WScript.Shell"}},
    {"machine PATH empty",
     outcomeWith(javaHomeWritten, jreHomeWritten, outcomeOf(L"PATH", VariableState::notAttempted, FailureCause::pathEmpty)),
     {L"已写入：JAVA_HOME、JRE_HOME\n", L"未写入：PATH\n", L"系统变量 PATH 为空或不存在"}},
    {"machine PATH unreadable",
     outcomeWith(javaHomeWritten, jreHomeWritten,
                 outcomeOf(L"PATH", VariableState::notAttempted, FailureCause::pathUnreadable, E_FAIL)),
     {L"未写入：PATH\n", L"无法读取系统变量 PATH（错误代码 0x80004005"}},
    {"one write failed for another reason",
     outcomeWith(javaHomeWritten,
                 outcomeOf(L"JRE_HOME", VariableState::notWritten, FailureCause::otherError, DISP_E_BADPARAMCOUNT),
                 pathWritten),
     {L"已写入：JAVA_HOME、PATH\n", L"未写入：JRE_HOME\n", L"写入 JRE_HOME 失败（错误代码 0x8002000E"}},
};

class OutcomeFailureMessage : public testing::TestWithParam<FailureCase> {};

// rfind with position 0 is a starts-with test: the verdict must open the text.
TEST_P(OutcomeFailureMessage, NamesTheVariablesAndTheCause)
{
    const std::wstring text = describeOutcome(GetParam().outcome);
    EXPECT_EQ(text.find(successText), std::wstring::npos);
    EXPECT_EQ(text.rfind(L"Java环境没有配置完成。", 0), 0u) << "starts with the verdict";
    for (const std::wstring& part : GetParam().expectedParts) {
        EXPECT_NE(text.find(part), std::wstring::npos) << "missing: " << testing::PrintToString(part);
    }
}

// Each failing variable's cause is in the text, and a cause shared by
// several variables is said once.
TEST_P(OutcomeFailureMessage, SaysEachCauseOnce)
{
    // In "every write refused", all three variables share accessDenied, and whatever text that
    // cause gives must appear exactly once in the message.
    const std::wstring text = describeOutcome(GetParam().outcome);
    for (const VariableOutcome* variable : GetParam().outcome.variables()) {
        const std::wstring cause = describeFailureCause(*variable);
        if (cause.empty()) continue;
        EXPECT_EQ(occurrences(text, cause), 1u) << testing::PrintToString(cause);
    }
}

// An error reaches people as its code in hex and, where Windows has them,
// Windows' own words for it.
TEST(ErrorText, GivesTheCodeInHexAndTheSystemsWords)
{
    // The text starts with the code in hex and a full-width colon, carries more text after it, and
    // has no line break, so the system text's trailing newline must be removed. A code with no
    // system text gives the bare hex alone.
    const std::wstring denied = describeError(E_ACCESSDENIED);
    EXPECT_EQ(denied.rfind(L"0x80070005：", 0), 0u) << testing::PrintToString(denied);
    EXPECT_GT(denied.size(), std::wstring(L"0x80070005：").size());
    EXPECT_EQ(denied.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(describeError(static_cast<HRESULT>(0xA0DE0001)), L"0xA0DE0001") << "a code Windows has no words for";
}

// No name generator is passed, so gtest names the cases by index, and the labels appear only
// through operator<<.
INSTANTIATE_TEST_SUITE_P(Table, OutcomeFailureMessage, testing::ValuesIn(failureCases));

}  // namespace
