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
// A larger "config.ini" is not read at all: it is no settings file of ours.
inline constexpr qint64 kMaxConfigFileSize = 64 * 1024;

// Reads section "ApplicationInfo" of the INI file at `iniPath`, only when it
// is a regular file of at most kMaxConfigFileSize bytes. Section and key names
// match without regard to case; a missing file, section or key gives the
// default, a key present with an empty value gives "" except for Homepage,
// which is the default unless it is an http:// or https:// address (anything
// else is also said on standard error). Never throws, never waits.
TApplicationInfo ReadApplicationInfo(const QString& iniPath);
