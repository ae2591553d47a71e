// Verification against the index's size and checksum, over small files.

#include "PackageCheck.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr char abcDigest[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr char emptyDigest[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr char upperAbcDigest[] = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
// The digest of "abd".
constexpr char otherDigest[] = "a52d159f262b2c6ddb724a61840befc36eb30c88877a4030b65cbe86298449c9";

TEST(Sha256, KnownDigests)
{
    // Each pair is an input text and the lowercase hex digest finish must produce for it. The
    // empty text checks that finish works when add was given zero bytes.
    for (const auto& [text, digest] : {std::pair<std::string, const char*>{"abc", abcDigest}, {"", emptyDigest}}) {
        Sha256 hash;
        ASSERT_EQ(hash.add(text.data(), text.size()), S_OK);
        std::string hex;
        ASSERT_EQ(hash.finish(hex), S_OK);
        EXPECT_EQ(hex, digest) << text;
    }
}

// Adding "a" and then "bc" must give the digest of "abc". This shows that add keeps its state
// across calls until finish.
TEST(Sha256, PiecesHashAsTheWhole)
{
    Sha256 hash;
    ASSERT_EQ(hash.add("a", 1), S_OK);
    ASSERT_EQ(hash.add("bc", 2), S_OK);
    std::string hex;
    ASSERT_EQ(hash.finish(hex), S_OK);
    EXPECT_EQ(hex, abcDigest);
}

// One verification case: the bytes written to the part file, the size and checksum the index
// claims for them, and the verdict expected.
struct Delivery {
    const char* name;
    std::string body;
    uint64_t size;
    const char* checksum;
    PackageVerdict verdict;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const Delivery& row, std::ostream* out)
{
    *out << row.name;
}

class Verification : public ::testing::TestWithParam<Delivery> {};

TEST_P(Verification, NamesWhatCame)
{
    const Delivery& row = GetParam();
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.writeFile(L"package.zip.part", row.body));
    EXPECT_EQ(verifyPackage(folder.path() + L"\\package.zip.part", row.size, row.checksum), row.verdict);
}

// The rows fix which check wins when several fail. An empty body or an HTML start is reported even
// though size 3 and the abc checksum also fail. The 10-byte body that starts like a zip is not
// taken for HTML, so its size against 3 decides. A checksum in capitals still verifies, and a
// cut-short checksum is a mismatch, not a missing one.
const Delivery deliveries[] = {
    {"Matches", "abc", 3, abcDigest, PackageVerdict::Verified},
    {"UpperCaseChecksum", "abc", 3, upperAbcDigest, PackageVerdict::Verified},
    {"WrongChecksum", "abc", 3, otherDigest, PackageVerdict::ChecksumMismatch},
    {"ShortChecksum", "abc", 3, "ba7816bf", PackageVerdict::ChecksumMismatch},
    {"WrongSize", "abc", 4, abcDigest, PackageVerdict::SizeMismatch},
    {"NoChecksum", "abc", 3, "", PackageVerdict::NoChecksum},
    {"Empty", "", 3, abcDigest, PackageVerdict::EmptyBody},
    {"Doctype", "<!DOCTYPE html>\n<html><body>login</body></html>", 3, abcDigest, PackageVerdict::HtmlPage},
    {"HtmlAfterBlanks", "\r\n  <HTML lang=\"zh\">", 3, abcDigest, PackageVerdict::HtmlPage},
    {"HtmlAfterBom", "\xEF\xBB\xBF<html>", 3, abcDigest, PackageVerdict::HtmlPage},
    {"ZipThatMentionsHtml", "PK\x03\x04<html>", 3, abcDigest, PackageVerdict::SizeMismatch},
};

// Each instantiated test gets the row's name as its suffix, so names must be unique and made only
// of letters, digits and underscores.
std::string deliveryName(const ::testing::TestParamInfo<Delivery>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Bodies, Verification, ::testing::ValuesIn(deliveries), deliveryName);

TEST(Verification, AMissingFileIsUnreadable)
{
    testsupport::TempFolder folder;
    // Nothing is written in the fresh folder, so absent.part cannot be opened and the verdict is
    // Unreadable rather than a size or checksum mismatch.
    EXPECT_EQ(verifyPackage(folder.path() + L"\\absent.part", 3, abcDigest), PackageVerdict::Unreadable);
}

}  // namespace
