/*
 * Holds the fixed texts of the window and its dialogs as wide constants, grouped by where they
 * appear: the main window, the folder dialog, the JDK chooser, the refusal links and the elevation
 * outcomes. Texts containing {home}, {file} or {code} carry a placeholder for a value filled in
 * before display. Texts that begin with a blank line read as a separate paragraph after whatever
 * text they follow.
 */
#pragma once
// The texts only the window shows, as UTF-16 literals: the window uses the
// wide API, so they read correctly whatever the system's ANSI code page is.

#include "version.h"

namespace strings {

// The title has "①", the configure button "一".
inline constexpr wchar_t windowTitle[] = L"Zovrel工具-①键配置java环境 v" ZOVREL_VERSION_TEXT;

// noJdkFound and elevatedStillRefused quote this label word for word, and noJdkFound also quotes
// the browse button's label, so a change here must be made there too.
inline constexpr wchar_t configureButton[] = L"一键配置java环境";

inline constexpr wchar_t browseButton[] = L"打开文件夹";

inline constexpr wchar_t antivirusNotice[] = L"部分杀毒软件会有误报的情况，需添加信任";

inline constexpr wchar_t windowFailedCaption[] = L"Zovrel工具";

inline constexpr wchar_t windowFailedText[] = L"加载主窗口失败。";

inline constexpr wchar_t browseTitle[] = L"请选择目录：";

inline constexpr wchar_t jdkHomeAboveChoice[] =
    L"\n\n确定：配置上一级的这个JDK文件夹；取消：返回，不写入任何环境变量。";

inline constexpr wchar_t chooserTitle[] = L"选择JDK";

inline constexpr wchar_t chooserInstruction[] = L"在本机找到了以下 JDK 和 JRE，最新的在前。请选择要配置的JDK：";

inline constexpr wchar_t chooserOk[] = L"确定";
inline constexpr wchar_t chooserCancel[] = L"取消";
inline constexpr wchar_t chooserColumnVersion[] = L"版本";
inline constexpr wchar_t chooserColumnVendor[] = L"厂商";
inline constexpr wchar_t chooserColumnArch[] = L"架构";
inline constexpr wchar_t chooserColumnKind[] = L"类型";
inline constexpr wchar_t chooserColumnFolder[] = L"文件夹";
inline constexpr wchar_t chooserColumnMarks[] = L"说明";
inline constexpr wchar_t chooserKindJdk[] = L"JDK";
inline constexpr wchar_t chooserKindJre[] = L"JRE（不能编译）";
inline constexpr wchar_t chooserMarkCurrent[] = L"当前的 JAVA_HOME";
inline constexpr wchar_t chooserMarkPerUser[] = L"仅当前用户可用";
inline constexpr wchar_t chooserMarkSeparator[] = L"，";

inline constexpr wchar_t chooserUnknown[] = L"未知";

inline constexpr wchar_t chooserPerUser[] = L"（仅当前用户可用）";

// Where the chooser cannot be shown: the home it would have preselected, alone.
inline constexpr wchar_t chooserOneHome[] =
    L"要配置在本机找到的这个 JDK 文件夹吗？\n\n{home}\n\n确定：配置该文件夹；取消：不写入任何环境变量。";

inline constexpr wchar_t noJdkFound[] =
    L"没有在本机找到已安装的JDK。\n\n"
    L"请先安装JDK（例如 Eclipse Temurin、Oracle JDK 或 Microsoft Build of OpenJDK），"
    L"再点击“一键配置java环境”；或点击“打开文件夹”选择JDK的文件夹"
    L"（例如 C:\\Program Files\\Java\\jdk-17）。没有写入任何环境变量。";

inline constexpr wchar_t jdkWarningChoice[] = L"\n\n确定：仍然配置这个路径；取消：返回，不写入任何环境变量。";

inline constexpr wchar_t jdkClosestHomes[] = L"\n\n本机找到的 JDK 中与它最接近的：";

// In each command-link text below, the first line is the link's title and what follows the line
// break is its note; elevatedStillRefused quotes the this-user title.
inline constexpr wchar_t refusalInstruction[] = L"修改系统环境变量需要管理员权限，请选择怎样继续";
inline constexpr wchar_t refusalAsAdministrator[] = L"以管理员身份重试\n修改系统环境变量，对这台电脑的所有用户生效。";
inline constexpr wchar_t refusalThisUser[] = L"只为当前用户配置\n不需要管理员权限，只对当前用户生效。";
// It has the same title as refusalThisUser, so the link reads the same whichever note is chosen;
// {file} names the machine java.
inline constexpr wchar_t refusalThisUserMachineJava[] =
    L"只为当前用户配置\n不需要管理员权限；但系统变量 PATH 排在用户变量之前，新打开的命令行窗口仍会运行 {file}。";
inline constexpr wchar_t refusalNothing[] = L"不配置\n不写入任何环境变量。";
// It ends with a blank line so that further text can follow as its own paragraph.
inline constexpr wchar_t writtenForThisUser[] = L"已写入当前用户的环境变量。\n\n";
inline constexpr wchar_t javaFirstFound[] =
    L"新打开的命令行窗口会运行 {file}：系统变量 PATH 中的这个文件夹排在 %JAVA_HOME%\\bin 之前。";
inline constexpr wchar_t javaFirstManually[] =
    L"\n\n选择“否”则保持现状，也可以以后自己在系统变量 PATH 中删除这个文件夹或把它移到后面。";
inline constexpr wchar_t javaFirstQuestion[] =
    L"\n\n要把 %JAVA_HOME%\\bin 和 %JRE_HOME%\\bin 移到这个文件夹之前吗？PATH 中的其他条目保持原样，一个也不删除。";

inline constexpr wchar_t elevationQuestion[] = L"\n\n修改系统环境变量需要管理员权限。要以管理员身份再试一次吗？";

inline constexpr wchar_t elevationNotStarted[] =
    L"没有以管理员身份运行（已取消或无法启动，错误代码 {code}）。环境变量没有改变。";

inline constexpr wchar_t elevatedStillRefused[] =
    L"以管理员身份运行后，系统仍然拒绝写入系统环境变量，没有写入任何环境变量。"
    L"常见的原因是安全软件拦截了修改，或组策略禁止修改系统环境变量。\n\n"
    L"请在安全软件中允许本工具后再试，或请电脑的管理员检查组策略；"
    L"也可以再点一次“一键配置java环境”，选择“只为当前用户配置”。";

// This text and elevatedResultUnknown point the user to the tool's own --show command to check the
// settings by hand.
inline constexpr wchar_t elevatedPartlyWritten[] =
    L"以管理员身份运行后，只写入了部分环境变量。请以管理员身份运行命令 zovrel-javaenv.exe --show 查看当前的设置。";

inline constexpr wchar_t elevatedResultUnknown[] =
    L"无法得知以管理员身份运行的配置是否完成（读取其退出代码失败，错误代码 {code}）。"
    L"请运行命令 zovrel-javaenv.exe --show 查看当前的设置。";

inline constexpr wchar_t elevatedFailed[] = L"以管理员身份运行的配置没有完成（退出代码 {code}）。";

}  // namespace strings
