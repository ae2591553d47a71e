/*
 * Ranks discovered machine-wide JDK homes by the length of the beginning each shares with a folder
 * and returns the first few.
 */
#include "ClosestHomes.h"

#include "TextCompare.h"

#include <algorithm>

namespace {

size_t sharedBeginning(const std::wstring& a, const std::wstring& b)
{
    size_t length = 0;
    while (length < a.size() && length < b.size() && equalIgnoringCase(&a[length], 1, &b[length], 1)) ++length;
    return length;
}

struct Candidate {
    size_t shared;
    const JavaHome* home;
};

}  // namespace

std::vector<std::wstring> closestJdkFolders(const std::wstring& folder, const std::vector<JavaHome>& homes,
                                            size_t limit)
{
    std::vector<Candidate> candidates;
    for (const JavaHome& home : homes) {
        if (home.kind == JavaKind::jdk && !home.perUser && !home.otherProfile) {
            candidates.push_back({sharedBeginning(folder, home.folder), &home});
        }
    }
    // A stable sort keeps discovery's order among equal counts.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.shared > b.shared; });
    std::vector<std::wstring> closest;
    for (size_t i = 0; i < candidates.size() && i < limit; ++i) closest.push_back(candidates[i].home->folder);
    return closest;
}
