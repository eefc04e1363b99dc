#pragma once

#include <QString>
#include <QStringList>

// The application's conversion command line for `av`, as the tests expect it: 34 words, the
// fixed ones spelled here once, with the nine chosen values in the order they appear.
namespace AvCommandLine {

// `values`: frame size, frame rate, video kbit/s, display aspect, channels, audio kbit/s,
// sample rate, title, volume.
inline QStringList Conversion(const QString& source, const QStringList& values,
                              const QString& output)
{
    Q_ASSERT(values.size() == 9);
    return {"-i",     source,       "-bitexact", "-vcodec",    "xvid",    "-g",
            "300",    "-4mv",       "-s",        values.at(0), "-r",      values.at(1),
            "-b",     values.at(2), "-acodec",   "aac",        "-aspect", values.at(3),
            "-ac",    values.at(4), "-ab",       values.at(5), "-ar",     values.at(6),
            "-title", values.at(7), "-vol",      values.at(8), "-f",      "psp",
            "-muxvb", "768",        "-vstats",   output};
}

} // namespace AvCommandLine
