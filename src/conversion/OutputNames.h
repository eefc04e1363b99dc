#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What a job does with files already in its output folder that are not among
// its sources, when an output's plain name is taken by one.
enum class ExistingFilePolicy
{
    Replace,       // write the output over that file
    KeepAndRename, // leave that file and write "name (2).mp4" beside it
};

// One output of a job, decided before its first run.
struct PlannedOutput
{
    QString Source;        // as it was listed
    QString Output;        // the output folder followed by the file name to write
    QString PlainName;     // the name it has when nothing is in its way ("clip.mp4")
    bool Replaces = false; // Output is a file already there, to be replaced as agreed

    QString FileName() const { return Output.mid(Output.lastIndexOf(QLatin1Char('/')) + 1); }
    bool Renamed() const { return FileName() != PlainName; }
};

// The names of every output of a job, decided together before the first run:
//  - the same file listed twice (also through a link) is converted once;
//  - no output ever replaces a file that is a source of the job;
//  - sources whose outputs would share a name get "clip.mp4", "clip (2).mp4", ...
//    (names that differ only in case count as one, as on a memory card);
//  - a file already in the output folder that a plain name would replace is
//    replaced or kept as the policy says; numbered names never replace anything.
// It looks at the disk when it is made and again in Plan(); nothing is written.
class OutputNames
{
public:
    // The plain name of a source's output: its file name with ".mp4" for its
    // extension, by default. A caller with another naming scheme passes its own.
    using PlainNameFunction = std::function<QString(const QString& source)>;
    static QString Mp4Name(const QString& source);

    // `outputFolder` is absolute; a trailing "/" is optional.
    OutputNames(const QStringList& sources, const QString& outputFolder,
                PlainNameFunction plainName = &OutputNames::Mp4Name);

    // The sources to convert, in list order, each file once.
    const QStringList& Sources() const { return m_sources; }

    // The files in the output folder, not sources of the job, that the plain
    // names would replace: the ones to ask about before the job starts.
    QStringList ExistingFiles() const;

    // One output per entry of Sources(), in that order.
    std::vector<PlannedOutput> Plan(ExistingFilePolicy policy) const;

    // The name numbered `number` in the series of `plainName`: 1 gives the
    // plain name, 2 "clip (2).mp4", 3 "clip (3).mp4". The part before the
    // number is shortened when the name would pass kMaxNameBytes.
    static QString NumberedName(const QString& plainName, int number);
    // The longest file name (in bytes) the usual Linux file systems take.
    static constexpr int kMaxNameBytes = 255;

private:
    bool IsSource(const QString& path) const;

    QString m_folder; // ends in "/"
    QStringList m_sources;
    PlainNameFunction m_plainName;
};
