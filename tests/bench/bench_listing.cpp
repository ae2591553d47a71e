// Benchmark driver: times SystemHelper::listVariables on the user scope
// grown or shrunk to each requested number of extra variables. The sizes
// take turns, one call of each per round, rising in one round and falling in
// the next, so that Wine's saving of the registry after the writes, and the
// machine's drift, touch every size alike instead of landing on one. Prints
// one line per call, "list_<count>_ms <milliseconds> <round>", for
// scripts/bench to reduce to medians. Every variable it adds to
// HKCU\Environment is removed again.
//
//   bench_listing <rounds> <count>...

#include "SystemHelper.h"
#include "tests/bench/GuiProcess.h"
#include "tests/support/Registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using benchsupport::nowMs;

namespace {

constexpr bool userScope = true;

std::wstring benchVariableName(int index)
{
    wchar_t name[32] = {};
    swprintf(name, std::size(name), L"ZOVREL_BENCH_%05d", index);
    return name;
}

// Each added variable is remembered (absent) first, so it is deleted again
// when the scope shrinks, and however the run ends short of a crash.
class AddedVariables {
public:
    bool resizeTo(int count)
    {
        while (static_cast<int>(saved_.size()) > count) saved_.pop_back();
        while (static_cast<int>(saved_.size()) < count) {
            const std::wstring name = benchVariableName(static_cast<int>(saved_.size()));
            saved_.push_back(std::make_unique<testsupport::SavedVariable>(testsupport::userEnvironment, name));
            const testsupport::StoredValue value{REG_SZ, L"C:\\Zovrel\\bench\\" + name};
            if (testsupport::writeValue(testsupport::userEnvironment, name, value) != ERROR_SUCCESS) return false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<testsupport::SavedVariable>> saved_;
};

// Milliseconds for one call; `entries` is how many the call listed.
double timeOneListing(int32_t& entries)
{
    const SystemHelperPtr helper = SystemHelper::create();
    TextList listed;
    const double started = nowMs();
    entries = helper->listVariables(userScope, listed);
    return nowMs() - started;
}

bool measureSize(int count, int round, int32_t existing)
{
    int32_t entries = 0;
    const double elapsed = timeOneListing(entries);
    if (entries != existing + count) {
        std::printf("failed list_%d listed %d entries, expected %d\n", count, static_cast<int>(entries),
                    static_cast<int>(existing + count));
        return false;
    }
    std::printf("list_%d_ms %.3f %d\n", count, elapsed, round);
    std::fflush(stdout);
    return true;
}

// The sizes in rising order in even rounds and falling in odd ones: each
// round changes the scope by the largest size once, not twice.
std::vector<int> sizesOfRound(std::vector<int> sizes, int round)
{
    std::sort(sizes.begin(), sizes.end());
    if (round % 2 == 1) std::reverse(sizes.begin(), sizes.end());
    return sizes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_listing <rounds> <count>...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    int32_t existing = 0;
    timeOneListing(existing);
    if (existing < 0) {
        std::printf("failed list the shell object cannot be created\n");
        return 1;
    }
    std::vector<int> sizes;
    for (int index = 2; index < argc; ++index) sizes.push_back(std::atoi(argv[index]));
    AddedVariables added;
    for (int round = 0; round < rounds; ++round) {
        for (const int count : sizesOfRound(sizes, round)) {
            if (!added.resizeTo(count) || !measureSize(count, round, existing)) return 1;
        }
    }
    return 0;
}
