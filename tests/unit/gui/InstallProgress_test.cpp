// What the install's progress dialog and its failure box say, step by step.

#include "InstallAction.h"
#include "InstallProgressDialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Checks the text the install shows while it runs and when it fails: megabyte figures, the
// progress dialog's instruction, content and permille for each install step, and the failure box
// built from an install result. Each view case feeds a snapshot through progressView with version
// 21, and each failure case starts from a result that holds nothing but its outcome. Sizes are
// built as multiples of this 1024×1024-byte megabyte, so megabyte / 10 truncates to 104857 bytes.
constexpr uint64_t megabyte = 1024 * 1024;

struct MegabytesCase {
    uint64_t bytes;
    const wchar_t* text;
};

TEST(InstallProgress, MegabytesHaveOneDecimalRoundedUp)
{
    // 104857 bytes is just under 0.1 MB and rounds up to "0.1", while one byte more is just over
    // 0.1 and gives "0.2". Likewise 3 * megabyte / 10 truncates, so 190 MB plus it shows "190.3".
    const MegabytesCase cases[] = {
        {0, L"0.0"}, {1, L"0.1"}, {megabyte / 10, L"0.1"}, {megabyte / 10 + 1, L"0.2"},
        {megabyte, L"1.0"}, {190 * megabyte + 3 * megabyte / 10, L"190.3"}, {5000 * megabyte, L"5000.0"},
    };
    for (const MegabytesCase& c : cases) EXPECT_EQ(megabytesText(c.bytes), c.text) << c.bytes;
}

struct ViewCase {
    const char* label;
    ProgressSnapshot snapshot;
    ProgressView view;
};

// Gives googletest each case's label when it prints a failing parameter.
std::ostream& operator<<(std::ostream& out, const ViewCase& c)
{
    return out << c.label;
}

class ProgressViews : public testing::TestWithParam<ViewCase> {};

TEST_P(ProgressViews, NameTheStepTheSourceAndTheBytes)
{
    // permille is done over total: 50 of 200 MB is 250 and 300 of 400 MB is 750. The verify step
    // shows 1000 with zero bytes. An empty source leaves out the source line, and a zero speed
    // leaves nothing after the comma.
    const ProgressView view = progressView(GetParam().snapshot, 21);
    EXPECT_EQ(view.instruction, GetParam().view.instruction);
    EXPECT_EQ(view.content, GetParam().view.content);
    EXPECT_EQ(view.permille, GetParam().view.permille);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProgressViews,
    testing::Values(
        ViewCase{"asking the index", {InstallStep::Index, L"", 0, 0, 0}, {L"正在查询可下载的 JDK……", L"", 0}},
        ViewCase{"downloading",
                 {InstallStep::Download, L"清华大学开源软件镜像站", 50 * megabyte, 200 * megabyte, 2 * megabyte},
                 {L"正在下载 JDK 21", L"下载源：清华大学开源软件镜像站\n已下载 50.0 MB / 200.0 MB，2.0 MB/秒", 250}},
        ViewCase{"before the first speed",
                 {InstallStep::Download, L"Adoptium", 0, 200 * megabyte, 0},
                 {L"正在下载 JDK 21", L"下载源：Adoptium\n已下载 0.0 MB / 200.0 MB，", 0}},
        ViewCase{"verifying", {InstallStep::Verify, L"Adoptium", 0, 0, 0},
                 {L"正在校验下载的文件……", L"下载源：Adoptium\n核对大小和 SHA-256 校验值", 1000}},
        ViewCase{"unpacking", {InstallStep::Unpack, L"", 300 * megabyte, 400 * megabyte, 0},
                 {L"正在解压……", L"已解压 300.0 MB / 400.0 MB", 750}},
        ViewCase{"unpacked", {InstallStep::Unpack, L"", 400 * megabyte, 400 * megabyte, 0},
                 {L"正在解压……", L"已解压 400.0 MB / 400.0 MB", 1000}}));

// Only the outcome is set, so the attempts list starts empty and every other field keeps its
// default.
InstallResult failedWith(InstallOutcome outcome)
{
    InstallResult result;
    result.outcome = outcome;
    return result;
}

TEST(InstallFailureText, NamesEverySourceTriedAndWhyItWasDropped)
{
    // The first attempt carries both E_FAIL and status 404, but the expected line reports only the
    // HTTP 404. A stalled attempt is reported as no data arriving within 20 seconds.
    InstallResult result = failedWith(InstallOutcome::NothingDelivered);
    // The built-in mirror comes named by its host; the box names it as people know it.
    result.attempts.push_back({{SourceKind::Tsinghua, L"mirrors.tuna.tsinghua.edu.cn", L"https://m/21/x.zip"},
                               DropReason::HttpStatus, E_FAIL, 404});
    result.attempts.push_back({{SourceKind::IndexLink, L"Adoptium", L"https://a/x.zip"}, DropReason::Stalled});

    EXPECT_EQ(installFailureText(result), L"没有一个下载源提供了安装包。\n\n尝试过的下载源："
                                          L"\n• 清华大学开源软件镜像站（https://m/21/x.zip）：服务器答复 HTTP 404"
                                          L"\n• Adoptium（https://a/x.zip）：20 秒内没有收到任何数据"
                                          L"\n\n没有写入任何环境变量。");
}

TEST(InstallFailureText, WithoutSourcesSaysTheOutcomeAlone)
{
    // With no attempts, the box gives the outcome's sentence and then the closing note that no
    // environment variable was written. ArchiveRefused also names its archiveProblem after a
    // colon.
    InstallResult result = failedWith(InstallOutcome::NoChecksum);
    EXPECT_EQ(installFailureText(result), L"索引没有给出安装包的校验值，为安全起见没有下载。\n\n没有写入任何环境变量。");
    result = failedWith(InstallOutcome::ArchiveRefused);
    result.archiveProblem = ArchiveProblem::DiskSpace;
    EXPECT_EQ(installFailureText(result), L"无法安装下载的压缩包：磁盘空间不足\n\n没有写入任何环境变量。");
}

}  // namespace
