// The undo record as a safety net: a run stopped after any of its writes
// (a crash, a power cut, a killed process) leaves a record that takes back
// exactly what was written, and --undo restores the machine as it was.
// Everything runs over MemorySystem, which can stop a run after its Nth write.

#include "ApplyConfiguration.h"
#include "UndoCommand.h"
#include "ConfigureFlow.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "MemorySystem.h"
#include "PlanConfiguration.h"
#include "PreviewConfiguration.h"
#include "TextCompare.h"
#include "UndoJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr EnvironmentScope machine = EnvironmentScope::machine;
const wchar_t* const names[] = {L"JAVA_HOME", L"JRE_HOME", L"PATH"};
const std::wstring shim = L"C:\\ProgramData\\Oracle\\Java\\javapath";
const std::wstring windowsPath = L"%SystemRoot%\\system32;%SystemRoot%";

struct Machine {
    StoredVariable javaHome;
    StoredVariable jreHome;
    StoredVariable path;

    bool operator==(const Machine& other) const
    {
        return javaHome == other.javaHome && jreHome == other.jreHome && path == other.path;
    }
};

std::ostream& operator<<(std::ostream& out, const StoredVariable& value)
{
    if (!value.present) return out << "(absent)";
    return out << (value.type == REG_EXPAND_SZ ? "EXPAND_SZ " : "SZ ") << testing::PrintToString(value.data);
}

std::ostream& operator<<(std::ostream& out, const Machine& m)
{
    return out << "JAVA_HOME " << m.javaHome << ", JRE_HOME " << m.jreHome << ", PATH " << m.path;
}

Machine machineOf(const MemorySystem& system)
{
    return {system.variable(machine, L"JAVA_HOME"), system.variable(machine, L"JRE_HOME"),
            system.variable(machine, L"PATH")};
}

// What planning reads, taken from memory; only the shim folder holds a java.
EnvironmentSnapshot snapshotOf(MemorySystem& system, const ConfigurationRequest& request)
{
    EnvironmentSnapshot snapshot;
    snapshot.javaHome = system.variable(request.scope, L"JAVA_HOME");
    snapshot.jreHome = system.variable(request.scope, L"JRE_HOME");
    snapshot.path = system.variable(request.scope, L"PATH");
    snapshot.pathRead = system.readVariable(request.scope, L"PATH", snapshot.pathValue);
    for (const wchar_t* name : names) {
        const StoredVariable value = system.variable(machine, name);
        if (value.present) snapshot.sources.machine.push_back({name, value.data, value.type == REG_EXPAND_SZ});
    }
    return snapshot;
}

ConfigurationOutcome configure(MemorySystem& system, const std::wstring& folder, bool javaFirst = false,
                               EnvironmentScope scope = machine)
{
    ConfigurationRequest request;
    request.folder = folder;
    request.scope = scope;
    request.javaFirst = javaFirst;
    request.extendsRecord = javaFirst;
    const auto holdsJava = [](const std::wstring& entry, const NewProcessEnvironment&) {
        return equalIgnoringCase(entry, shim);
    };
    return applyPlan(planConfiguration(request, snapshotOf(system, request), holdsJava), system);
}

void windowsOnly(MemorySystem& system)
{
    system.setVariable(machine, L"PATH", {true, REG_EXPAND_SZ, windowsPath});
}

void shimFirst(MemorySystem& system)
{
    system.setVariable(machine, L"PATH", {true, REG_EXPAND_SZ, shim + L";" + windowsPath});
}

void configuredEarlier(MemorySystem& system)
{
    windowsOnly(system);
    configure(system, L"C:\\Java\\jdk1.8.0_202");
}

struct CrashCase {
    const char* label;
    std::function<void(MemorySystem&)> prepare;
    std::function<void(MemorySystem&)> run;
};

std::ostream& operator<<(std::ostream& out, const CrashCase& c)
{
    return out << c.label;
}

class CrashedRun : public testing::TestWithParam<CrashCase> {};

// For every N, the run stops after its Nth write. Whatever it wrote by
// then, --undo brings back the machine as it was before the run; a run
// stopped before its first write of a variable leaves the machine as it was.
TEST_P(CrashedRun, UndoTakesBackExactlyWhatWasWritten)
{
    MemorySystem reference;
    GetParam().prepare(reference);
    reference.writesMade = 0;
    GetParam().run(reference);
    const int writes = reference.writesMade;
    ASSERT_GT(writes, 3);

    for (int n = 0; n <= writes; ++n) {
        MemorySystem system;
        GetParam().prepare(system);
        const Machine before = machineOf(system);
        system.writesLeft = n;
        GetParam().run(system);
        system.writesLeft = -1;
        const Machine crashed = machineOf(system);

        const UndoOutcome undone = undoLastConfiguration(system, machine);

        const int code = undoExitCode(undone);
        if (crashed == before) {
            // Nothing of the run reached the machine; the record may still be an earlier run's.
            EXPECT_TRUE(code == exitcode::allWritten || code == exitcode::nothingToUndo) << "after write " << n;
            continue;
        }
        EXPECT_EQ(code, exitcode::allWritten) << "after write " << n << ", the machine held " << crashed;
        EXPECT_EQ(machineOf(system), before) << "after write " << n << ", the machine held " << crashed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CrashedRun,
    testing::Values(CrashCase{"fresh machine", windowsOnly, [](MemorySystem& s) { configure(s, L"C:\\jdk-17"); }},
                    CrashCase{"over an earlier configuration", configuredEarlier,
                              [](MemorySystem& s) { configure(s, L"C:\\jdk-17"); }},
                    CrashCase{"Java first after its configuration", shimFirst,
                              [](MemorySystem& s) {
                                  configure(s, L"C:\\jdk-17");
                                  configure(s, L"C:\\jdk-17", true);
                              }}),
    [](const testing::TestParamInfo<CrashCase>& param) {
        std::string name;
        for (const char* c = param.param.label; *c; ++c) name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

bool sameRecord(const UndoRecord& a, const UndoRecord& b)
{
    const auto sameChange = [](const RecordedChange& x, const RecordedChange& y) {
        return x.name == y.name && x.before == y.before && x.written == y.written;
    };
    return a.pending == b.pending && a.changes.size() == b.changes.size() &&
           std::equal(a.changes.begin(), a.changes.end(), b.changes.begin(), sameChange);
}

// Replacing a record writes the new one in full before the old one goes:
// stopped anywhere, the scope keeps one of the two, complete.
TEST(UndoRecordReplacement, NeverLeavesNoRecord)
{
    MemorySystem reference;
    configuredEarlier(reference);
    std::optional<UndoRecord> earlier;
    ASSERT_EQ(loadUndoRecord(reference, machine, earlier), S_OK);
    ASSERT_TRUE(earlier);
    const UndoRecord replacement{false, {{L"PATH", {true, REG_SZ, L"x"}, {{true, REG_SZ, L"y"}}}}, machine, {}};
    reference.writesMade = 0;
    ASSERT_EQ(saveUndoRecord(reference, machine, replacement), S_OK);

    for (int n = 0; n < reference.writesMade; ++n) {
        MemorySystem system;
        configuredEarlier(system);
        system.writesLeft = n;
        saveUndoRecord(system, machine, replacement);
        std::optional<UndoRecord> kept;
        ASSERT_EQ(loadUndoRecord(system, machine, kept), S_OK);
        ASSERT_TRUE(kept) << "no record after write " << n;
        EXPECT_TRUE(sameRecord(*kept, *earlier) || sameRecord(*kept, replacement)) << "a mixed record after write " << n;
    }
}

// Java first is one change with its configuration: a single --undo takes
// both steps back.
TEST(UndoRecordExtension, OneUndoTakesBackBothSteps)
{
    MemorySystem system;
    shimFirst(system);
    const Machine before = machineOf(system);
    ASSERT_TRUE(configure(system, L"C:\\jdk-17").allSucceeded());
    ASSERT_TRUE(configure(system, L"C:\\jdk-17", true).allSucceeded());
    ASSERT_EQ(system.variable(machine, L"PATH").data.find(L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin;" + shim), 0u);

    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten);
    EXPECT_EQ(machineOf(system), before);
}

// A run that crashed, then a full run: while the crashed run's record was
// still pending, the new record keeps the original state, not the crashed
// run's partial values. (Stopped after its record became current, the
// crashed run had finished, and the new run replaces it as any run does.)
TEST(UndoRecordAfterACrash, TheNextRunKeepsTheOriginalState)
{
    MemorySystem reference;
    windowsOnly(reference);
    reference.writesMade = 0;
    configure(reference, L"C:\\jdk-17");
    for (int n = 1; n < reference.writesMade; ++n) {
        MemorySystem system;
        windowsOnly(system);
        const Machine original = machineOf(system);
        system.writesLeft = n;
        configure(system, L"C:\\jdk-17");
        system.writesLeft = -1;
        std::optional<UndoRecord> crashed;
        ASSERT_EQ(loadUndoRecord(system, machine, crashed), S_OK);
        const Machine expected = crashed && !crashed->pending ? machineOf(system) : original;
        ASSERT_TRUE(configure(system, L"C:\\jdk-21").allSucceeded());

        EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten) << "crash after " << n;
        EXPECT_EQ(machineOf(system), expected) << "crash after write " << n;
    }
}

// The record could be saved as pending but not made current: the outcome
// says so and counts as a failure; the pending record still takes the
// writes back.
TEST(UndoRecordNotMadeCurrent, IsNamedAndFailsTheRun)
{
    MemorySystem system;
    windowsOnly(system);
    const Machine before = machineOf(system);
    system.recordRefusedAfterEnvironmentWrite = true;

    const ConfigurationOutcome outcome = configure(system, L"C:\\jdk-17");

    EXPECT_TRUE(FAILED(outcome.recordError));
    EXPECT_FALSE(outcome.allSucceeded());
    EXPECT_EQ(exitCodeFor(outcome, std::nullopt), exitcode::partlyWritten);
    EXPECT_NE(describeOutcome(outcome).find(hexCode(outcome.recordError)), std::wstring::npos);
    system.recordRefusedAfterEnvironmentWrite = false;
    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten);
    EXPECT_EQ(machineOf(system), before);
}

// Without rights to the machine scope, --undo changes nothing, keeps its
// record for a second try as administrator, and exits 2 as a refused
// configuration does.
TEST(UndoWithoutRights, ExitsTwoAndKeepsTheRecord)
{
    MemorySystem system;
    windowsOnly(system);
    ASSERT_TRUE(configure(system, L"C:\\jdk-17").allSucceeded());
    const Machine configured = machineOf(system);
    system.environmentRefused = true;

    const UndoOutcome undone = undoLastConfiguration(system, machine);

    EXPECT_EQ(undoExitCode(undone), exitcode::nothingWritten);
    EXPECT_EQ(machineOf(system), configured);
    std::optional<UndoRecord> kept;
    EXPECT_EQ(loadUndoRecord(system, machine, kept), S_OK);
    EXPECT_TRUE(kept.has_value());
}

// A variable changed since by someone else is left alone and named.
TEST(UndoAfterAnotherWriter, LeavesTheChangedVariableAndExitsFour)
{
    MemorySystem system;
    windowsOnly(system);
    ASSERT_TRUE(configure(system, L"C:\\jdk-17").allSucceeded());
    const StoredVariable installerPath{true, REG_EXPAND_SZ, system.variable(machine, L"PATH").data + L";C:\\Tool"};
    system.setVariable(machine, L"PATH", installerPath);

    const UndoOutcome undone = undoLastConfiguration(system, machine);

    EXPECT_EQ(undoExitCode(undone), exitcode::partlyWritten);
    EXPECT_EQ(system.variable(machine, L"PATH"), installerPath);
    EXPECT_FALSE(system.variable(machine, L"JAVA_HOME").present);
}

// A shell object that stores a value holding "%%" as REG_EXPAND_SZ stored
// the right data: the type is set as planned, and the run counts as written.
TEST(ReadBack, AFolderWithTwoPercentSignsIsWrittenAsPlanned)
{
    MemorySystem system;
    windowsOnly(system);
    system.expandOnAnyPercent = true;

    const ConfigurationOutcome outcome = configure(system, L"C:\\a%%b");

    EXPECT_TRUE(outcome.allSucceeded());
    EXPECT_EQ(outcome.javaHome.state, VariableState::written);
    EXPECT_EQ(system.variable(machine, L"JAVA_HOME"), (StoredVariable{true, REG_SZ, L"C:\\a%%b"}));
}

struct OddTypeCase {
    const char* label;
    EnvironmentScope scope;
    DWORD type;
};

std::ostream& operator<<(std::ostream& out, const OddTypeCase& c)
{
    return out << c.label;
}

class PathOfAnotherType : public testing::TestWithParam<OddTypeCase> {};

// A PATH that a broken installer left as REG_MULTI_SZ or REG_BINARY is named
// and left exactly as it is, by the configuration and by its undo.
TEST_P(PathOfAnotherType, IsNamedAndLeftAlone)
{
    MemorySystem system;
    windowsOnly(system);
    const StoredVariable odd{true, GetParam().type, std::wstring(L"C:\\one\0C:\\two\0", 16)};
    system.setVariable(GetParam().scope, L"PATH", odd);

    const ConfigurationOutcome outcome = configure(system, L"C:\\jdk-17", false, GetParam().scope);

    EXPECT_EQ(outcome.path.cause, FailureCause::unsupportedType);
    EXPECT_EQ(outcome.javaHome.state, VariableState::written);
    EXPECT_EQ(exitCodeFor(outcome, std::nullopt), exitcode::partlyWritten);
    EXPECT_NE(describeOutcome(outcome).find(registryTypeName(GetParam().type)), std::wstring::npos);
    EXPECT_EQ(system.variable(GetParam().scope, L"PATH"), odd);

    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, GetParam().scope)), exitcode::allWritten);
    EXPECT_EQ(system.variable(GetParam().scope, L"PATH"), odd);
    EXPECT_FALSE(system.variable(GetParam().scope, L"JAVA_HOME").present);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathOfAnotherType,
                         testing::Values(OddTypeCase{"machine multi-string", machine, REG_MULTI_SZ},
                                         OddTypeCase{"machine binary", machine, REG_BINARY},
                                         OddTypeCase{"user multi-string", EnvironmentScope::user, REG_MULTI_SZ},
                                         OddTypeCase{"user binary", EnvironmentScope::user, REG_BINARY}));

struct TamperCase {
    const char* label;
    const wchar_t* variable;  // the subkey the tampering writes to
    const wchar_t* value;
    StoredVariable stored;
    RecordProblem problem;
};

std::ostream& operator<<(std::ostream& out, const TamperCase& c)
{
    return out << c.label;
}

class TamperedRecord : public testing::TestWithParam<TamperCase> {};

// The record's key is writable by whoever owns the scope; a record that
// names another variable, holds a value that is not a string or too long,
// or belongs to the other scope is refused before anything is written.
TEST_P(TamperedRecord, IsRefusedWithNothingWritten)
{
    MemorySystem system;
    windowsOnly(system);
    ASSERT_TRUE(configure(system, L"C:\\jdk-17").allSucceeded());
    const RegistryKey root{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, undoRecordKey};
    StoredVariable slot;
    ASSERT_EQ(system.readValue(root, L"Record", slot), S_OK);
    ASSERT_TRUE(slot.present);
    const std::wstring variable = GetParam().variable;
    const RegistryKey record{root.root, root.view, root.path + L"\\" + slot.data};
    const RegistryKey target = variable.empty() ? record : RegistryKey{root.root, root.view, record.path + L"\\" + variable};
    system.writeValue(target, GetParam().value, GetParam().stored);
    if (variable == L"PATHEXT") system.writeValue(target, L"Written", {true, REG_SZ, L".COM"});
    const Machine configured = machineOf(system);
    system.writesMade = 0;

    const UndoOutcome undone = undoLastConfiguration(system, machine);

    EXPECT_EQ(undoExitCode(undone), exitcode::undoRecordInvalid);
    EXPECT_EQ(undone.recordCheck.problem, GetParam().problem);
    EXPECT_EQ(system.writesMade, 0) << "an unfit record must not lead to any write";
    EXPECT_EQ(machineOf(system), configured);
    const std::wstring why = describeRecordProblem(undone.recordCheck);
    EXPECT_NE(why.find(variable.empty() ? GetParam().stored.data : variable), std::wstring::npos)
        << testing::PrintToString(why);
    // An unfit record blocks no configuration: the next run's record replaces it.
    EXPECT_TRUE(configure(system, L"C:\\jdk-21").allSucceeded());
    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TamperedRecord,
    testing::Values(
        TamperCase{"another variable", L"PATHEXT", L"Before", {true, REG_SZ, L".EXE"}, RecordProblem::otherVariable},
        TamperCase{"a before that is not a string", L"JAVA_HOME", L"Before", {true, REG_BINARY, L"\1"},
                   RecordProblem::notAString},
        TamperCase{"a value too long", L"PATH", L"Written", {true, REG_SZ, std::wstring(40000, L'x')},
                   RecordProblem::tooLong},
        TamperCase{"the other scope", L"", L"Scope", {true, REG_SZ, L"user"}, RecordProblem::otherScope},
        TamperCase{"a scope of no name", L"", L"Scope", {true, REG_SZ, L"everyone"}, RecordProblem::otherScope}),
    [](const testing::TestParamInfo<TamperCase>& param) {
        std::string name;
        for (const char* c = param.param.label; *c; ++c) name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Another program appends to PATH between our plan and our PATH write (an
// installer, a second deployment script): the run plans again from its
// value, keeps its entry, says so, and --undo keeps it too.
TEST(AnotherWriter, IsPlannedAroundAndKeepsItsEntry)
{
    MemorySystem system;
    windowsOnly(system);
    bool appended = false;
    system.afterVariableWrite = [&appended](MemorySystem& s) {
        if (appended) return;
        appended = true;
        s.setVariable(machine, L"PATH", {true, REG_EXPAND_SZ, windowsPath + L";C:\\Tool"});
    };
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";

    const ConfigurationRun run = configureJavaEnvironment(request, system);

    EXPECT_TRUE(run.outcome.allSucceeded());
    EXPECT_EQ(run.outcome.replans, 1);
    EXPECT_FALSE(describeReplans(run.outcome).empty());
    EXPECT_EQ(run.outcome.javaHome.state, VariableState::written) << "the first round's write is kept in the report";
    EXPECT_EQ(system.variable(machine, L"PATH").data, windowsPath + L";C:\\Tool;%JAVA_HOME%\\bin;%JRE_HOME%\\bin");

    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten);
    EXPECT_EQ(system.variable(machine, L"PATH").data, windowsPath + L";C:\\Tool");
    EXPECT_FALSE(system.variable(machine, L"JAVA_HOME").present);
}

// Another program appends to PATH right after our PATH write, keeping our
// entries: the write stands, and undo does not take the other program's
// value for ours (it leaves PATH, which it no longer recognises).
TEST(AnotherWriter, AppendingAfterOurWriteLeavesItWritten)
{
    MemorySystem system;
    windowsOnly(system);
    system.afterVariableWrite = [](MemorySystem& s) {
        const StoredVariable path = s.variable(machine, L"PATH");
        if (path.data.find(L"%JAVA_HOME%") != std::wstring::npos && path.data.find(L"C:\\Tool") == std::wstring::npos) {
            s.setVariable(machine, L"PATH", {true, REG_EXPAND_SZ, path.data + L";C:\\Tool"});
        }
    };

    const ConfigurationOutcome outcome = configure(system, L"C:\\jdk-17");

    EXPECT_TRUE(outcome.allSucceeded());
    EXPECT_EQ(outcome.path.state, VariableState::written);
    EXPECT_EQ(system.variable(machine, L"PATH").data, windowsPath + L";%JAVA_HOME%\\bin;%JRE_HOME%\\bin;C:\\Tool");
    undoLastConfiguration(system, machine);
    EXPECT_NE(system.variable(machine, L"PATH").data.find(L"C:\\Tool"), std::wstring::npos);
}

// A writer that never stops, appending before every look at PATH: after a
// few plans the run gives up before writing PATH over it, says why, and
// exits 4.
TEST(AnotherWriter, ThatNeverStopsEndsTheRunWithoutOverwritingIt)
{
    MemorySystem system;
    windowsOnly(system);
    int round = 0;
    system.beforePathRead = [&round](MemorySystem& s) {
        const std::wstring entry = L";C:\\Tool" + std::wstring(1, static_cast<wchar_t>(L'0' + round++ % 10));
        s.setVariable(machine, L"PATH", {true, REG_EXPAND_SZ, s.variable(machine, L"PATH").data + entry});
    };
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";

    const ConfigurationRun run = configureJavaEnvironment(request, system);

    EXPECT_TRUE(run.outcome.changedSincePlan);
    EXPECT_EQ(exitCodeFor(run.outcome, std::nullopt), exitcode::partlyWritten);
    EXPECT_NE(describeOutcome(run.outcome).find(L"别的程序"), std::wstring::npos);
    const std::wstring path = system.variable(machine, L"PATH").data;
    EXPECT_EQ(path.find(L"%JAVA_HOME%"), std::wstring::npos) << "PATH was written over the other program";
    EXPECT_NE(path.find(L"C:\\Tool0"), std::wstring::npos);
}

// The first version kept its record in the root key itself; it is still
// taken back.
TEST(UndoOfAnOlderRecord, RestoresFromTheRootKey)
{
    MemorySystem system;
    system.setVariable(machine, L"JAVA_HOME", {true, REG_SZ, L"C:\\jdk"});
    const RegistryKey root{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, undoRecordKey};
    system.writeValue(root, L"State", {true, REG_SZ, L"current"});
    system.writeValue({root.root, root.view, root.path + L"\\JAVA_HOME"}, L"Written", {true, REG_SZ, L"C:\\jdk"});

    EXPECT_EQ(undoExitCode(undoLastConfiguration(system, machine)), exitcode::allWritten);
    EXPECT_FALSE(system.variable(machine, L"JAVA_HOME").present);
}

}  // namespace

namespace {

// A dry run of --undo, stopped-run leftovers and all: it writes nothing, and
// what it names is what --undo then does, value for value.
TEST_P(CrashedRun, UndoPreviewDecidesAsUndoDoes)
{
    MemorySystem reference;
    GetParam().prepare(reference);
    reference.writesMade = 0;
    GetParam().run(reference);
    const int writes = reference.writesMade;

    for (int n = 0; n <= writes; ++n) {
        MemorySystem system;
        GetParam().prepare(system);
        system.writesLeft = n;
        GetParam().run(system);
        system.writesLeft = -1;
        const Machine crashed = machineOf(system);
        const int writesBefore = system.writesMade;
        const int broadcastsBefore = system.broadcasts;

        const UndoOutcome preview = previewUndo(system, machine);

        EXPECT_EQ(system.writesMade, writesBefore) << "after write " << n;
        EXPECT_EQ(machineOf(system), crashed) << "after write " << n;
        EXPECT_EQ(system.broadcasts, broadcastsBefore) << "after write " << n;
        const UndoOutcome undone = undoLastConfiguration(system, machine);
        EXPECT_EQ(preview.recordFound, undone.recordFound) << "after write " << n;
        ASSERT_EQ(preview.variables.size(), undone.variables.size()) << "after write " << n;
        for (size_t i = 0; i < undone.variables.size(); ++i) {
            EXPECT_EQ(preview.variables[i].result, undone.variables[i].result) << "after write " << n;
            if (undone.variables[i].result != UndoResult::changedSince) {
                EXPECT_EQ(preview.variables[i].restored, undone.variables[i].restored) << "after write " << n;
            }
        }
    }
}

struct PreviewCase {
    const char* label;
    std::function<void(MemorySystem&)> prepare;
    const wchar_t* folder;
    bool javaFirst;
};

std::ostream& operator<<(std::ostream& out, const PreviewCase& c)
{
    return out << c.label;
}

void configuredWithJdk17(MemorySystem& system)
{
    windowsOnly(system);
    configure(system, L"C:\\jdk-17");
}

const PreviewCase previewCases[] = {
    {"fresh machine", windowsOnly, L"C:\\jdk-17", false},
    {"configured already", configuredWithJdk17, L"C:\\jdk-17", false},
    {"another JDK configured", configuredEarlier, L"C:\\jdk-17", false},
    {"a JDK 8 over a JDK 17", configuredWithJdk17,
     L"C:\\Java\\jdk1.8.0_202", false},
    {"Java first behind a shim", shimFirst, L"C:\\jdk-17", true},
};

class ConfigurationPreviewOf : public testing::TestWithParam<PreviewCase> {};

ConfigurationRequest requestFor(const PreviewCase& c)
{
    ConfigurationRequest request;
    request.folder = c.folder;
    request.javaFirst = c.javaFirst;
    return request;
}

const auto shimHoldsJava = [](const std::wstring& entry, const NewProcessEnvironment&) {
    return equalIgnoringCase(entry, shim);
};

// The dry run's states are the ones the run then reaches, and its exit code
// is 13 exactly when the run writes something.
TEST_P(ConfigurationPreviewOf, ForeseesEachVariableTheRunWrites)
{
    MemorySystem system;
    GetParam().prepare(system);
    const ConfigurationRequest request = requestFor(GetParam());
    const EnvironmentSnapshot snapshot = snapshotOf(system, request);
    const ConfigurationPlan plan = planConfiguration(request, snapshot, shimHoldsJava);
    const int writesBefore = system.writesMade;

    const ConfigurationPreview preview = previewPlan(plan, snapshot.sources, true);

    EXPECT_EQ(system.writesMade, writesBefore);
    const ConfigurationOutcome outcome = applyPlan(plan, system);
    const auto foreseen = preview.outcome.variables();
    const auto reached = outcome.variables();
    for (size_t i = 0; i < reached.size(); ++i) {
        EXPECT_EQ(foreseen[i]->state, reached[i]->state) << testing::PrintToString(reached[i]->name);
    }
    EXPECT_EQ(preview.wouldWrite(), outcome.anyWritten());
}

// Without the rights, the preview names the same refusals and gives the
// run's own exit code.
TEST_P(ConfigurationPreviewOf, WithoutRightsForeseesTheRefusal)
{
    MemorySystem system;
    GetParam().prepare(system);
    system.environmentRefused = true;
    const ConfigurationRequest request = requestFor(GetParam());
    const EnvironmentSnapshot snapshot = snapshotOf(system, request);
    const ConfigurationPlan plan = planConfiguration(request, snapshot, shimHoldsJava);

    const ConfigurationPreview preview = previewPlan(plan, snapshot.sources, false);

    const ConfigurationOutcome outcome = applyPlan(plan, system);
    EXPECT_FALSE(preview.wouldWrite());
    EXPECT_EQ(exitCodeFor(preview.outcome, std::nullopt), exitCodeFor(outcome, std::nullopt));
    const auto foreseen = preview.outcome.variables();
    const auto reached = outcome.variables();
    for (size_t i = 0; i < reached.size(); ++i) {
        EXPECT_EQ(foreseen[i]->cause, reached[i]->cause) << testing::PrintToString(reached[i]->name);
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ConfigurationPreviewOf, testing::ValuesIn(previewCases));

}  // namespace
