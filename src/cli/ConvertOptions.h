#pragma once

#include "ConversionSettings.h"

#include <QString>
#include <QStringList>

// What the command line asks for. Without any of these the window opens.
enum class TCommandAction
{
    Window,  // nothing the command line handles itself
    Convert, // --convert: convert the files without a window
    Help,    // --help: print the usage
    Version, // --version: print the version
    Wrong,   // a command line that cannot be carried out
};

// The command line, read.
struct TCommandLine
{
    TCommandAction Action = TCommandAction::Window;
    // For --convert: the window's choices with the options applied (no files).
    TConversionChoices Choices;
    // For --convert: the files and folders named, as absolute paths, in order.
    QStringList Inputs;
    bool Quiet = false;
    // For Wrong: what is wrong, in one line, without the program's name.
    QString Error;
};

// Reads the arguments, the program's name excluded. Every value of a choice
// option must be one of the window's items (see ConversionSettings.h);
// relative paths are taken from the current folder. Only --convert takes
// options and files; --help and --version go before anything else.
TCommandLine ReadCommandLine(const QStringList& arguments);

// True when the arguments name --convert, --help or --version: the command
// line is carried out without a window. Looks at the raw arguments, so it can
// be asked before any application object exists.
bool IsCommandLineRun(int argc, const char* const* argv);

// The usage that --help prints: every form of the command and every option of
// --convert with its allowed values and default.
QString HelpText();
// What --version prints: the program's name and version.
QString VersionText();
