// Configurations while another program keeps appending to the machine PATH,
// as an installer or a second deployment script does: none of its entries
// may be lost, and a run that had to plan again from its new value says so.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using testsupport::StoredValue;

namespace {

std::vector<std::wstring> entriesOf(const std::wstring& path)
{
    std::vector<std::wstring> entries;
    size_t start = 0;
    for (size_t end = path.find(L';'); ; end = path.find(L';', start)) {
        entries.push_back(path.substr(start, end - start));
        if (end == std::wstring::npos) return entries;
        start = end + 1;
    }
}

bool holdsEntry(const std::wstring& path, const std::wstring& entry)
{
    const std::vector<std::wstring> entries = entriesOf(path);
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Reads PATH and writes it back with one entry more, every few milliseconds,
// each time as fast as a program can: its own read-to-write window is tiny.
// It keeps its latest entries only, taking out the oldest as it adds one,
// so that PATH stays the length of a real one; before each write it checks
// that every entry it keeps is still there.
class PathAppender {
public:
    PathAppender() : thread_([this] { run(); }) {}
    ~PathAppender() { stop(); }

    void stop()
    {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

    // Held while the test itself rewrites PATH, so that its own write is not
    // the one that loses an entry.
    std::mutex& writes() { return writes_; }

    size_t appendedCount() const { return appendedCount_; }

    // Entries it kept that were gone the next time it looked, or at the end.
    std::vector<std::wstring> lost() const
    {
        std::lock_guard<std::mutex> hold(writes_);
        std::vector<std::wstring> gone = lost_;
        const std::optional<StoredValue> path = testsupport::readValue(testsupport::systemEnvironment, L"PATH");
        for (const std::wstring& entry : kept_) {
            if (!path || !holdsEntry(path->data, entry)) gone.push_back(entry);
        }
        return gone;
    }

private:
    static constexpr size_t entriesKept = 16;

    void run()
    {
        for (unsigned number = 0; !stopping_; ++number) {
            appendOne(L"C:\\w\\" + std::to_wstring(number));
            Sleep(5);
        }
    }

    void appendOne(const std::wstring& entry)
    {
        std::lock_guard<std::mutex> hold(writes_);
        const std::optional<StoredValue> path = testsupport::readValue(testsupport::systemEnvironment, L"PATH");
        if (!path) return;
        std::wstring value;
        for (const std::wstring& present : entriesOf(path->data)) {
            if (kept_.size() == entriesKept && present == kept_.front()) continue;
            value += (value.empty() ? L"" : L";") + present;
        }
        for (auto mine = kept_.begin(); mine != kept_.end();) {
            if (holdsEntry(path->data, *mine)) {
                ++mine;
                continue;
            }
            lost_.push_back(*mine);
            mine = kept_.erase(mine);
        }
        if (testsupport::writeValue(testsupport::systemEnvironment, L"PATH", {path->type, value + L";" + entry}) !=
            ERROR_SUCCESS) {
            return;
        }
        if (kept_.size() == entriesKept) kept_.erase(kept_.begin());
        kept_.push_back(entry);
        ++appendedCount_;
    }

    mutable std::mutex writes_;
    std::vector<std::wstring> kept_;
    std::vector<std::wstring> lost_;
    std::atomic<size_t> appendedCount_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

using ConcurrentPathWriter = e2e::MachineEnvironmentTest;

// Takes the Java entries out again, so that the next run has PATH to write.
void removeJavaEntries(PathAppender& appender)
{
    std::lock_guard<std::mutex> hold(appender.writes());
    const std::optional<StoredValue> path = testsupport::readValue(testsupport::systemEnvironment, L"PATH");
    ASSERT_TRUE(path.has_value());
    std::wstring kept;
    for (const std::wstring& entry : entriesOf(path->data)) {
        if (entry.find(L"%JAVA_HOME%") != std::wstring::npos || entry.find(L"%JRE_HOME%") != std::wstring::npos) continue;
        kept += (kept.empty() ? L"" : L";") + entry;
    }
    ASSERT_EQ(testsupport::writeValue(testsupport::systemEnvironment, L"PATH", {path->type, kept}), ERROR_SUCCESS);
}

TEST_F(ConcurrentPathWriter, LosesNoneOfItsEntriesAndSaysWhenItPlannedAgain)
{
    constexpr int rounds = 12;
    const std::wstring replannedMark = L"重新计划";
    int replannedRuns = 0;
    {
        PathAppender appender;
        for (int round = 0; round < rounds; ++round) {
            removeJavaEntries(appender);
            const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
            // 4 is honest too: the other program may read PATH before our write
            // and store its own value after it, without our entries.
            ASSERT_TRUE(result.exitCode == 0u || result.exitCode == 4u) << "round " << round << "\n" << result.rawBytes;
            if (result.output.find(replannedMark) != std::wstring::npos) ++replannedRuns;
        }
        appender.stop();

        EXPECT_EQ(appender.lost(), std::vector<std::wstring>()) << "entries of the other program were lost";
        EXPECT_GT(appender.appendedCount(), 100u) << "the other program hardly wrote: the test proves nothing";
    }
    EXPECT_GT(replannedRuns, 0) << "no run met a change since its plan: the test proves nothing";
}

}  // namespace
