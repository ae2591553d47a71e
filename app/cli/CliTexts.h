/*
 * Holds the texts that only the command-line mode prints, as Chinese wide-string constants in
 * namespace strings. Most are one-line templates whose braced placeholders the caller replaces.
 * Beyond those the header comment names, these texts also use {code}, {old}, {new}, {home},
 * {type}, {source}, {percent}, {url}, {reason}, {status}, {arch}, {majors} and {problem}. The
 * reason* texts fit the {reason} slot of lineSourceDropped, and the problem* texts fit the
 * {problem} slot of lineInstallArchiveRefused. usage is the whole help text as one string.
 */
#pragma once
// The texts only the command line prints. "{name}", "{argument}", "{scope}",
// "{value}", "{folder}", "{version}" and "{found}" are filled in where they are used.

namespace strings {

inline constexpr wchar_t lineScopeMachine[] = L"系统环境变量：";

inline constexpr wchar_t lineScopeUser[] = L"当前用户的环境变量：";

// {value} is the value the variable was set back to.
inline constexpr wchar_t lineRestored[] = L"{name}：已恢复为 {value}";

// Used for a variable whose value moved on after the configuration ran, so it is left as it is.
inline constexpr wchar_t lineChangedSince[] = L"{name}：配置之后又被修改过，保持不变。";

inline constexpr wchar_t lineUnchanged[] = L"{name}：仍是配置之前的值，无需恢复。";

inline constexpr wchar_t lineNotRestored[] = L"{name}：未恢复。";

// {code} is an error code; the text also says that no environment variable was changed.
inline constexpr wchar_t lineRecordUnreadable[] = L"无法读取撤销记录（错误代码 {code}）。没有修改任何环境变量。";

inline constexpr wchar_t lineRecordNotRemoved[] = L"撤销记录没有删除（错误代码 {code}）。";

inline constexpr wchar_t lineNothingToUndo[] = L"没有可以撤销的配置。";

// {old} and {new} are the value before and the value written, joined by an arrow.
inline constexpr wchar_t lineWritten[] = L"{name}：{old} -> {new}";

inline constexpr wchar_t lineUpToDate[] = L"{name}：已是要写入的值，未修改。";

inline constexpr wchar_t lineNotWritten[] = L"{name}：未写入。";

// Says that nothing was written and points to --force, the option that lets a failed folder check
// through.
inline constexpr wchar_t lineFolderRefused[] = L"没有写入任何环境变量。如确实要配置该路径，请加上 --force。";

inline constexpr wchar_t lineUsingHomeAbove[] = L"改为配置上一级的JDK文件夹：{home}";

// Says the JRE folder was still written and that compiling Java programs needs a JDK.
inline constexpr wchar_t lineJreWritten[] = L"仍按该文件夹写入；要编译 Java 程序，请安装 JDK 后重新配置。";

inline constexpr wchar_t lineUnknownArgument[] = L"无法识别的参数或缺少参数值：{argument}";

inline constexpr wchar_t lineShowVariable[] = L"{name}：{value}";


// {type} names a value's registry type when that type is not a string type.
inline constexpr wchar_t lineShowOtherType[] = L"（类型是 {type}，不是字符串）";

inline constexpr wchar_t lineShowIncomplete[] = L"无法完整列出环境变量，以上内容可能不全。";

inline constexpr wchar_t lineShowPath[] = L"PATH：";

inline constexpr wchar_t lineNothingFound[] = L"没有找到已安装的 JDK 或 JRE。";

inline constexpr wchar_t lineJdkChosen[] = L"选用已安装的 JDK：{folder}";

// Ends with a colon because the homes that were found are listed after it; it also says that homes
// in a user's own folder do not count.
inline constexpr wchar_t lineNoMatchingJdk[] =
    L"没有找到可配置的 JDK {version}（位于用户个人文件夹中的不算）。没有写入任何环境变量。已找到：";

// The words put in place of a version number when any version was asked for.
inline constexpr wchar_t lineNewestJdk[] = L"（任意版本）";

inline constexpr wchar_t lineFoundNone[] = L"无";

// Two spaces that indent a line listed under another line.
inline constexpr wchar_t lineFoundIndent[] = L"  ";

inline constexpr wchar_t lineJavaFirstHint[] =
    L"加上 --java-first 再配置一次，可以把 %JAVA_HOME%\\bin 和 %JRE_HOME%\\bin 移到这个文件夹之前。";

inline constexpr wchar_t lineFoundPerUser[] = L"（仅当前用户）";

inline constexpr wchar_t lineDryRun[] = L"试运行：没有修改任何内容。";

// The dry-run form of lineWritten: the same arrow, followed by a note that the value would be
// written.
inline constexpr wchar_t lineWouldWrite[] = L"{name}：{old} -> {new}（将会写入）";

inline constexpr wchar_t lineAlreadyRight[] = L"{name}：已是要写入的值，无需修改。";

inline constexpr wchar_t lineWouldNotWrite[] = L"{name}：不会写入。";

inline constexpr wchar_t lineAfterChange[] = L"按此修改之后：";

inline constexpr wchar_t lineWouldRestore[] = L"{name}：将恢复为 {value}";
// The install progress lines start here; {percent} in the next texts is a share of the download or
// of the unpacking.
inline constexpr wchar_t lineInstallIndex[] = L"正在查询可下载的 JDK……";

inline constexpr wchar_t lineInstallDownload[] = L"正在从 {source} 下载……";

inline constexpr wchar_t lineInstallDownloaded[] = L"已下载 {percent}%";

inline constexpr wchar_t lineInstallVerify[] = L"正在校验下载的文件……";

inline constexpr wchar_t lineInstallUnpack[] = L"正在解压……";

inline constexpr wchar_t lineInstallUnpacked[] = L"已解压 {percent}%";

inline constexpr wchar_t lineInstalled[] = L"已安装 JDK {version}：{folder}";

inline constexpr wchar_t lineAlreadyInstalled[] = L"JDK {version} 已经安装在 {folder}，无需下载。";

inline constexpr wchar_t lineSourceDropped[] = L"下载源 {source}（{url}）：{reason}，已放弃。";

// Names both address kinds the tool accepts: https addresses, and http addresses only on the local
// machine.
inline constexpr wchar_t reasonRefusedUrl[] = L"不是 https 地址，也不是本机的 http 地址，没有连接";

inline constexpr wchar_t reasonNetwork[] = L"网络连接失败（错误代码 {code}）";

inline constexpr wchar_t reasonHttpStatus[] = L"服务器答复 HTTP {status}";

// The 20 seconds is written into this text and into usage, so both must change if the wait
// changes.
inline constexpr wchar_t reasonStalled[] = L"20 秒内没有收到任何数据";

inline constexpr wchar_t reasonLocalFile[] = L"无法写入临时文件夹中的下载文件（错误代码 {code}）";

inline constexpr wchar_t reasonEmptyBody[] = L"收到的文件是空的";

inline constexpr wchar_t reasonHtmlPage[] = L"收到的是网页而不是安装包（可能需要先登录网络，或镜像有误）";

inline constexpr wchar_t reasonSize[] = L"文件大小与索引不符";

inline constexpr wchar_t reasonChecksum[] = L"SHA-256 校验值与索引不符";

inline constexpr wchar_t reasonCancelled[] = L"已取消";

// Lists the loopback forms that count as local, and says that no request was sent.
inline constexpr wchar_t lineInstallRefusedUrl[] =
    L"拒绝使用地址 {url}：只允许 https 地址，或本机（127.0.0.0/8、::1、localhost）的 http 地址。没有发出任何请求。";

inline constexpr wchar_t lineInstallNoIndex[] = L"无法从 JDK 索引获得可下载的 JDK。";

inline constexpr wchar_t lineInstallNoBuild[] = L"没有适用于 {arch} 的 JDK {version}。有安装包的版本：{majors}";

inline constexpr wchar_t lineInstallNoChecksum[] = L"索引没有给出安装包的校验值，为安全起见没有下载。";

inline constexpr wchar_t lineInstallNothingDelivered[] = L"没有一个下载源提供了安装包。";

inline constexpr wchar_t lineInstallNothingVerified[] = L"收到了文件，但没有一个通过校验。";

inline constexpr wchar_t lineInstallArchiveRefused[] = L"无法安装下载的压缩包：{problem}";

inline constexpr wchar_t problemDiskSpace[] = L"磁盘空间不足";

inline constexpr wchar_t problemTargetHoldsOther[] = L"目标文件夹已存在，且装有别的版本，没有覆盖它";

inline constexpr wchar_t problemWriteFailed[] = L"无法写入目标文件夹（错误代码 {code}）";

inline constexpr wchar_t problemContent[] = L"压缩包已损坏或含有不安全的内容，已拒绝";

inline constexpr wchar_t lineInstallNeedsAdministrator[] =
    L"安装到 Program Files 需要管理员权限；加上 --user 可安装到当前用户的个人文件夹。";

inline constexpr wchar_t lineInstallCancelled[] = L"已取消安装。";

inline constexpr wchar_t lineInstallNothingWritten[] = L"没有写入任何环境变量。";

// The full help. The numbered exit codes here are plain text, so they do not follow any change to
// the values the program returns, and the option list must be kept in step with the parser by
// hand.
inline constexpr wchar_t usage[] =
    L"用法：\n"
    L"  zovrel-javaenv.exe --java-home <JDK文件夹> [--user | --java-first] [--force] [--quiet]\n"
    L"      把 JAVA_HOME、JRE_HOME 和 PATH 写入系统环境变量（需要管理员权限），不显示窗口。\n"
    L"      --user  写入当前用户的环境变量（不需要管理员权限；系统变量 PATH 中的 Java 仍然优先）；\n"
    L"      --java-first  把 %JAVA_HOME%\\bin 和 %JRE_HOME%\\bin 移到系统变量 PATH 中第一个含有别的 java 的条目之前；\n"
    L"      --force  JDK文件夹检查不通过时仍然写入；--quiet  不输出任何内容。\n"
    L"  zovrel-javaenv.exe --jdk <主版本号>|newest [--user | --java-first] [--force] [--quiet]\n"
    L"      在已安装的 JDK 中选出该主版本号（newest：任意版本）最新的一个，像 --java-home 一样配置它；\n"
    L"      位于用户个人文件夹中的 JDK 不算。\n"
    L"  以上两种及 --undo 加 --dry-run：只显示将写入的值和之后运行的 java.exe，不写入；实际运行会写入时返回 13。\n"
    L"  以上各项及 --list、--show 加 --json：输出一个 JSON 文档（见 README）。\n"
    L"  zovrel-javaenv.exe --install <主版本号>|lts [--user | --java-first] [--mirror <地址>] [--index <地址>] [--quiet]\n"
    L"      下载、校验并安装该主版本号（lts：最新的长期支持版）的 Temurin JDK，然后像 --java-home 一样配置它；\n"
    L"      --user 时安装到 %USERPROFILE%\\.jdks，否则安装到 64 位 Program Files 的 Eclipse Adoptium 下（需要管理员权限）。\n"
    L"      下载源依次为：--mirror 给出的镜像（BASE/{主版本号}/jdk/{架构}/windows/{文件名}）；中文界面下先清华大学\n"
    L"      开源软件镜像站、再 Adoptium，其他界面相反。--index 给出自己的索引时只用 --mirror 和索引给出的地址。\n"
    L"      清华大学开源软件镜像站为 https://mirrors.tuna.tsinghua.edu.cn/Adoptium，默认索引为 https://api.adoptium.net。\n"
    L"      下载源出错、20 秒没有数据或文件校验不通过时换下一个。只允许 https 地址和本机的 http 地址。\n"
    L"      策略 HKLM\\Software\\Policies\\Zovrel\\JavaEnv 中的 Index、Mirror（REG_SZ）相当于 --index、--mirror，选项优先。\n"
    L"      进度显示在标准错误输出中。--undo 只撤销环境变量，不删除安装的 JDK。\n"
    L"  zovrel-javaenv.exe --list\n"
    L"      列出找到的每个 JDK 和 JRE，最新的在前，每行一个，各列以制表符分隔：\n"
    L"      版本  厂商  架构(x64/x86/arm64)  JDK或JRE  user(仅当前用户)  文件夹  JAVA_HOME(machine/user)\n"
    L"      未知或没有的值写作 -。\n"
    L"  zovrel-javaenv.exe --undo [--user] [--quiet]\n"
    L"      撤销上一次配置：把它修改过、之后没有再变的变量恢复原样（记录保存在\n"
    L"      HKLM 或 HKCU 的 Software\\Zovrel\\JavaEnv 中）。\n"
    L"  zovrel-javaenv.exe --show\n"
    L"      显示系统和用户的 JAVA_HOME、JRE_HOME、PATH，以及新打开的命令行窗口会运行哪个 java.exe。\n"
    L"  zovrel-javaenv.exe --help\n"
    L"      显示本说明。\n"
    L"不带参数启动时显示窗口。\n"
    L"退出代码：0 全部写入，新打开的命令行窗口运行 JAVA_HOME 中的 java.exe；1 用法或输入错误；\n"
    L"  2 没有写入任何变量（需要管理员权限）；3 Windows 脚本宿主的 WScript.Shell 对象不可用；\n"
    L"  4 只写入了部分变量，或读回的值与写入的不同；5 JDK文件夹检查不通过（未使用 --force）；\n"
    L"  6 全部写入，但新打开的命令行窗口会运行别的 java 或找不到 java（可用 --java-first 让它优先）；\n"
    L"  7 --jdk 没有找到符合的 JDK；8 PATH 将超过 32767 个字符；9 没有可以撤销的配置；\n"
    L"  10 --install 没有一个下载源提供安装包；11 收到了文件但没有通过校验；12 压缩包无法安装；\n"
    L"  13 试运行：实际运行会写入；14 撤销记录不可信，没有修改任何变量。\n"
    L"在交互式的命令提示符中，cmd 不等待窗口程序结束，%ERRORLEVEL% 不是它的退出代码：\n"
    L"  请用 start /wait zovrel-javaenv.exe ... 运行，再查看 %ERRORLEVEL%；批处理文件中则不需要。";

}  // namespace strings
