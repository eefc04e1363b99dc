#pragma once

#include <QString>

// The folder the user typed as the output folder, made absolute: "~" and
// "~/..." stand for the home folder, and any other relative path is taken
// inside the home folder, never in the program's current folder. The result
// is cleaned ("a/./b/../c" gives "a/c") and ends in "/"; empty text gives "".
QString ResolveOutputFolder(const QString& typed, const QString& homeFolder);

// True when both paths name one existing file: the same path, a link to it,
// a hard link or a folder reached two ways.
bool IsSameFile(const QString& a, const QString& b);

// Why `path` is no file whose contents can be read as a video, in plain words
// ("is a folder", "is a named pipe", "does not exist"); empty for a regular
// file (or a link to one). Never opens the file, so a pipe cannot block it.
QString NotRegularFileReason(const QString& path);

// The name of a file as the user knows it (the last part of its path), with
// line breaks and other control characters shown as "?", so that it never
// splits a line of a message.
QString DisplayFileName(const QString& path);
