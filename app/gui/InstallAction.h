#pragma once
// The window's way to a JDK that is not installed yet: offered beside the
// warning that discovery found none and as the chooser's last row. The
// version from the index's LTS list, the download and unpacking with their
// progress, then the very configuration a chosen folder gets.

#include <memory>
#include <string>

class ConfigureConversation;
class MainWindow;
struct InstallResult;

// The warning that no JDK was found, with the offer to download one: true
// when the user took it. Without task dialogs, the warning alone.
bool offerInstall();

// Asks for the version, installs it with its progress shown and configures
// it; or says why not, naming every source tried.
void installFromWindow(MainWindow& window);

// What the box says when nothing came to configure: the outcome, then every
// source tried and why it was dropped.
std::wstring installFailureText(const InstallResult& result);

// How the window asks and tells during a configuration (ConfigureAction.cpp).
std::unique_ptr<ConfigureConversation> windowConversation(MainWindow& window);
