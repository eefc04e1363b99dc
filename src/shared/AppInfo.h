#pragma once

#include <QString>

// What "config.ini" beside the executable says about the application.
struct TApplicationInfo
{
    QString Homepage;
    // Read and kept; nothing shows a help file.
    QString HelpFile;
};

// Filled once from "config.ini" while the main window is created, read-only afterwards.
extern TApplicationInfo AppInfo;

// The home page when "config.ini" names none.
inline constexpr char kDefaultHomepage[] = "https://kestrom.github.io/tovenar/";
inline constexpr char kDefaultHelpFile[] = "help.chm";
// The longest value read from "config.ini"; longer values are cut.
inline constexpr int kMaxConfigValueLength = 2047;

// Reads section "ApplicationInfo" of the INI file at `iniPath`. Section and
// key names match without regard to case; a missing file, section or key
// gives the default, a key present with an empty value gives "". Never throws.
TApplicationInfo ReadApplicationInfo(const QString& iniPath);
