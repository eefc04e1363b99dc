#pragma once

#include <QString>
#include <QStringList>

// What the program needs from the machine before it can do its work, and the
// messages that tell a person how to get it.

// The FFmpeg programs the encoder runs: "ffmpeg" converts, "ffprobe" looks
// into the sources.
inline const QStringList kMediaTools{QStringLiteral("ffmpeg"), QStringLiteral("ffprobe")};

// The Debian package that brings every one of the media tools.
inline constexpr char kMediaToolsPackage[] = "ffmpeg";

// The media tools that cannot be found on the PATH, in the order of kMediaTools.
QStringList MissingMediaTools();

// Says which media tools are missing and how to install them; empty when
// nothing is missing.
QString MissingMediaToolsMessage(const QStringList& missing);

// Empty when the program can open its window; otherwise a message saying that
// it needs a graphical display and how to run it without one. Looks at the
// environment, at the arguments Qt itself reads ("-platform") and, for an X
// display of this machine, at whether its server answers, so it can be asked
// before the QApplication is made: a platform that was chosen on purpose
// (QT_QPA_PLATFORM or "-platform"), a Wayland display and an X display on
// another machine are left to Qt.
QString MissingDisplayMessage(int argc, const char* const* argv);
QString MissingDisplayMessage();
