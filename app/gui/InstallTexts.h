#pragma once
// The texts of the window's way to a JDK that is not installed yet: the
// offer, the version choice, the progress and what became of it. UTF-16
// literals like the window's other texts; {name} marks what is filled in.

namespace strings {

inline constexpr wchar_t installCaption[] = L"下载并安装 JDK";

// The offer beside the warning that nothing was found, and the chooser's last row.
inline constexpr wchar_t installOffer[] = L"下载并安装 JDK";
inline constexpr wchar_t installOfferNote[] =
    L"下载 Eclipse Temurin 长期支持版，逐字节校验后安装，再像选择的文件夹一样配置";
inline constexpr wchar_t chooserDownloadRow[] = L"下载并安装新的 JDK……";

inline constexpr wchar_t installAsking[] = L"正在查询可下载的 JDK……";
inline constexpr wchar_t installVersionInstruction[] = L"请选择要下载并安装的 JDK 版本：";
inline constexpr wchar_t installVersionContent[] = L"以下是 Eclipse Temurin 的长期支持版（LTS），最新的在前。";
// "JDK 21（推荐）   下载 190.3 MB"
inline constexpr wchar_t installVersionRow[] = L"JDK {major}{recommended}   下载 {size} MB";
inline constexpr wchar_t installRecommended[] = L"（推荐）";
inline constexpr wchar_t installNoIndex[] =
    L"无法从 JDK 索引获得可下载的 JDK 版本（{code}）。请检查网络连接后重试。没有写入任何环境变量。";
inline constexpr wchar_t installNoLts[] =
    L"JDK 索引中没有适用于 {arch} 的长期支持版。没有写入任何环境变量。";
inline constexpr wchar_t installUnavailable[] =
    L"本系统无法显示下载进度（缺少通用控件 6）。请在命令提示符中运行 zovrel-javaenv.exe --install lts。";

// The progress dialog, step by step.
inline constexpr wchar_t progressDownload[] = L"正在下载 JDK {major}";
inline constexpr wchar_t progressVerify[] = L"正在校验下载的文件……";
inline constexpr wchar_t progressUnpack[] = L"正在解压……";
inline constexpr wchar_t progressCancelling[] = L"正在取消……";
inline constexpr wchar_t progressSource[] = L"下载源：{source}";
inline constexpr wchar_t progressBytes[] = L"已下载 {done} MB / {total} MB，{speed}";
inline constexpr wchar_t progressSpeed[] = L"{speed} MB/秒";
inline constexpr wchar_t progressUnpacked[] = L"已解压 {done} MB / {total} MB";
inline constexpr wchar_t progressVerifyNote[] = L"核对大小和 SHA-256 校验值";

// What became of it, when nothing came to configure.
inline constexpr wchar_t installCancelled[] =
    L"已取消安装，没有写入任何环境变量。已下载的部分保留在临时文件夹中，下次安装时会接着下载。";
inline constexpr wchar_t installFailedSources[] = L"\n\n尝试过的下载源：";
inline constexpr wchar_t installSourceLine[] = L"\n• {source}（{url}）：{reason}";
inline constexpr wchar_t installNothingWritten[] = L"\n\n没有写入任何环境变量。";

inline constexpr wchar_t installRefusedUrl[] =
    L"拒绝使用地址 {url}：只允许 https 地址，或本机（127.0.0.0/8、::1、localhost）的 http 地址。没有发出任何请求。";
inline constexpr wchar_t installIndexUnavailable[] = L"无法从 JDK 索引获得可下载的 JDK。";
inline constexpr wchar_t installNoBuild[] = L"没有适用于 {arch} 的 JDK {major}。";
inline constexpr wchar_t installNoChecksum[] = L"索引没有给出安装包的校验值，为安全起见没有下载。";
inline constexpr wchar_t installNothingDelivered[] = L"没有一个下载源提供了安装包。";
inline constexpr wchar_t installNothingVerified[] = L"收到了文件，但没有一个通过校验。";
inline constexpr wchar_t installArchiveRefused[] = L"无法安装下载的压缩包：{problem}";
inline constexpr wchar_t installProblemDiskSpace[] = L"磁盘空间不足。";
inline constexpr wchar_t installProblemTarget[] = L"目标文件夹已存在，且装的不是这个版本。";
inline constexpr wchar_t installProblemWrite[] = L"写入失败（{code}）。";
inline constexpr wchar_t installProblemContent[] = L"压缩包的内容不安全或已损坏。";

// Why a source was dropped for the next.
inline constexpr wchar_t dropRefusedUrl[] = L"地址不允许使用";
inline constexpr wchar_t dropNetwork[] = L"网络错误（{code}）";
inline constexpr wchar_t dropHttpStatus[] = L"服务器回答 HTTP {status}";
inline constexpr wchar_t dropStalled[] = L"20 秒没有收到数据";
inline constexpr wchar_t dropCancelled[] = L"已取消";
inline constexpr wchar_t dropLocalFile[] = L"无法写入临时文件（{code}）";
inline constexpr wchar_t dropEmptyBody[] = L"收到的文件是空的";
inline constexpr wchar_t dropHtmlPage[] = L"收到的是一个网页而不是安装包（镜像故障或需要登录的网络）";
inline constexpr wchar_t dropSize[] = L"文件大小与索引不符";
inline constexpr wchar_t dropChecksum[] = L"SHA-256 校验值与索引不符";

// The three ways on when Program Files refused the JDK.
inline constexpr wchar_t installNeedsAdministrator[] =
    L"安装到 Program Files 需要管理员权限。选择“只为当前用户配置”时，JDK 安装到 %USERPROFILE%\\.jdks。";
inline constexpr wchar_t installElevatedStillRefused[] =
    L"以管理员身份运行后，仍然无法安装到 Program Files，没有写入任何环境变量。常见的原因是安全软件拦截了写入。"
    L"也可以再试一次，选择“只为当前用户配置”。";

}  // namespace strings
