#pragma once
// The texts both front ends show, as UTF-16 literals: the outcome of a
// configuration, the folder checks and what a new console will run. The
// window shows them in boxes, the command line prints them as lines.
// "{name}", "{code}", "{folder}" and "{home}" are filled in where they are used.

namespace strings {

inline constexpr wchar_t configureCaption[] = L"信息：";

inline constexpr wchar_t notSet[] = L"（未设置）";

inline constexpr wchar_t configureSucceeded[] = L"配置Java环境成功！";

inline constexpr wchar_t folderBlank[] =
    L"请先选择JDK的文件夹（点击“打开文件夹”，或直接输入，例如 C:\\Program Files\\Java\\jdk1.8.0_202），"
    L"再点击“一键配置java环境”。";

inline constexpr wchar_t folderHasSeparator[] =
    L"JDK文件夹的路径中含有分号（;）或引号（\"）：分号会把 PATH 中的条目分成两段，引号会被命令行吞掉，"
    L"新打开的命令行窗口将找不到 Java。请去掉它们，或把 JDK 放到路径中不含这些字符的文件夹。没有写入任何环境变量。";
inline constexpr wchar_t folderHasReference[] =
    L"JDK文件夹的路径中含有成对的百分号（%...%），Windows 会把它当作变量引用展开成别的路径。"
    L"请把 JDK 放到路径中不含百分号的文件夹。没有写入任何环境变量。";
inline constexpr wchar_t pathTooLong[] =
    L"配置后系统变量 PATH（或新打开的命令行窗口中展开后的 PATH）将有 {length} 个字符，"
    L"超过了一个环境变量最多能容纳的 32767 个字符。请先删除 PATH 中不再需要的条目。没有写入任何环境变量。";

inline constexpr wchar_t configureIncomplete[] = L"Java环境没有配置完成。";

inline constexpr wchar_t variablesWritten[] = L"已写入：";

inline constexpr wchar_t variablesNotWritten[] = L"未写入：";

inline constexpr wchar_t variablesNone[] = L"无";

inline constexpr wchar_t variableListSeparator[] = L"、";

inline constexpr wchar_t variablesUpToDate[] = L"已是正确的值，无需修改：";

inline constexpr wchar_t causeAccessDenied[] =
    L"系统拒绝修改系统环境变量：需要管理员权限。请关闭本工具，右键点击它并选择“以管理员身份运行”，再配置一次。";

inline constexpr wchar_t causeShellUnavailable[] =
    L"无法创建 Windows 脚本宿主（Windows Script Host）的 WScript.Shell 对象，它可能未安装或已被禁用，"
    L"因此无法写入环境变量。";

inline constexpr wchar_t causePathUnreadable[] =
    L"无法读取系统变量 PATH（错误代码 {code}）。为避免破坏 PATH，没有写入它。";

inline constexpr wchar_t causePathEmpty[] =
    L"系统变量 PATH 为空或不存在。为避免用 Java 的条目替换整个 PATH，没有写入它。";

inline constexpr wchar_t causeRecordUnwritable[] =
    L"无法保存用于撤销的记录（错误代码 {code}），因此没有写入任何环境变量。";

inline constexpr wchar_t causeRecordNotCurrent[] =
    L"环境变量已写入，但用于撤销的记录没有保存完整（错误代码 {code}）。";

inline constexpr wchar_t recordUnfit[] = L"撤销记录不可信（{why}），没有修改任何环境变量。";
inline constexpr wchar_t recordOtherVariable[] = L"它要修改的 {name} 不是本工具会配置的变量";
inline constexpr wchar_t recordNotAString[] = L"{name} 的记录值不是字符串";
inline constexpr wchar_t recordTooLong[] = L"{name} 的记录值超过了 32767 个字符";
inline constexpr wchar_t recordNothingWritten[] = L"{name} 的记录缺少写入的值";
inline constexpr wchar_t recordOtherScope[] = L"它属于另一个范围（{name}）";

inline constexpr wchar_t causeChangedMeanwhile[] =
    L"配置期间，别的程序一再修改这些环境变量。为了不覆盖它的修改，已停止写入；请等它完成后再配置一次。";
inline constexpr wchar_t causeEntryLost[] = L"PATH 中的条目 {entry} 在写入期间被别的程序删除了。";
inline constexpr wchar_t replannedAfterAnotherWriter[] =
    L"别的程序在本工具计划之后修改了环境变量；已按它写入的新值重新计划（{count} 次），没有覆盖它的修改。";

inline constexpr wchar_t errorWithWords[] = L"{code}：{words}";

inline constexpr wchar_t causeRegistryError[] = L"注册表操作失败（错误代码 {code}）。";

inline constexpr wchar_t causeOtherError[] = L"写入 {name} 失败（错误代码 {code}）。";

inline constexpr wchar_t causeUnsupportedType[] =
    L"{name} 的类型是 {type}，不是字符串（REG_SZ 或 REG_EXPAND_SZ），很可能是某个安装程序写坏的。"
    L"为了不丢失其中的内容，没有修改它；请在“系统属性 > 环境变量”中检查并修正它。";

inline constexpr wchar_t causeNotAsPlanned[] = L"写入 {name} 后读回的值与要写入的值不同。";

inline constexpr wchar_t jdkFolderMissing[] = L"文件夹“{folder}”不存在。";

inline constexpr wchar_t jdkFolderIsFile[] = L"“{folder}”是一个文件，不是JDK的文件夹。";

inline constexpr wchar_t jdkFolderWithoutJava[] = L"文件夹“{folder}”中没有 bin\\java.exe，它不是JDK的文件夹。";

inline constexpr wchar_t jdkFolderInsideHome[] = L"“{folder}”是JDK的 bin 文件夹或其中的 java 程序，JDK的文件夹是它上一级的“{home}”。";

inline constexpr wchar_t jdkFolderIsJre[] =
    L"“{folder}”是 JRE，不是 JDK：其中没有 javac.exe，能运行 Java 程序，却不能编译。学习和开发 Java 需要 JDK。";

inline constexpr wchar_t variablesWrittenButConsoleDiffers[] = L"环境变量已写入，但";

inline constexpr wchar_t consoleRunsJavaHome[] = L"新打开的命令行窗口会运行 {folder}\\java.exe，即 JAVA_HOME 的 bin 文件夹中的 Java。";

inline constexpr wchar_t consoleRunsEarlierEntry[] =
    L"新打开的命令行窗口会运行 {file}：PATH 中的这个文件夹排在 %JAVA_HOME%\\bin 之前，"
    L"请把它从系统变量 PATH 中删除或移到后面。";

inline constexpr wchar_t consoleUserJavaHome[] =
    L"另外，用户环境变量 JAVA_HOME 是 {folder}，它优先于系统变量：读取 JAVA_HOME 的工具（Maven、Gradle、IDE、Tomcat 等）会使用它。";

inline constexpr wchar_t consoleMachineEntryBeatsUser[] =
    L"新打开的命令行窗口会运行 {file}：它在系统变量 PATH 中，而用户变量 PATH 总是排在系统变量 PATH 之后。"
    L"要让 JAVA_HOME 的 Java 优先，请以管理员身份配置系统环境变量（右键“以管理员身份运行”）。";

inline constexpr wchar_t consoleRunsUserPathEntry[] =
    L"新打开的命令行窗口会运行 {file}：它来自用户环境变量 PATH，系统变量 PATH 中没有更早的 Java。";

inline constexpr wchar_t consoleSkippedEntry[] = L"（PATH 中的网络文件夹 {folder} 没有检查。）";

inline constexpr wchar_t consoleFindsNoJava[] =
    L"新打开的命令行窗口找不到 java.exe：PATH 中没有一个文件夹含有它。";

}  // namespace strings
