/*
 * Checks how OutputNames picks a file name in the output folder for each source before any
 * conversion runs. Each test builds files under a fresh temporary root, hands OutputNames the
 * source paths and the output folder, and compares what Plan returns under the KeepAndRename or
 * Replace policy with the names expected. The data-driven plan test also checks that every
 * PlannedOutput joins folder and file name, keeps its source in order, and that planning leaves
 * the output folder as it was. Other tests cover the same file reached through links, which files
 * count as in the way, a custom naming function, and how NumberedName numbers and shortens names.
 */
#include "OutputNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

using namespace TestFiles;

// Deciding the names of a job's outputs before its first run.
class TestOutputNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void plan_data();
    void plan();
    void sameFileListedTwiceIsConvertedOnce();
    void existingFilesAreThoseInTheWay();
    void otherNamingScheme();
    void numberedName_data();
    void numberedName();

private:
    // "dir/name" below the test's root; "out/" is the output folder.
    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }

    // Replaced in init, so the previous test's folder and everything in it is removed before the
    // next test starts.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Canonical form of the temporary folder, so the root holds no symbolic link and paths built
    // from it compare equal to resolved ones.
    QString m_root;
};

void TestOutputNames::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = QDir(m_dir->path()).canonicalPath();
    // Every row plans into "out", so it must exist even when a row puts nothing there.
    QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
}

void TestOutputNames::plan_data()
{
    // Files to make first (a trailing "/" makes a folder), the sources, the
    // policy, and the file names planned, in order.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain names") << QStringList{"v/a.avi", "v/b.mov"}
                                 << QStringList{"v/a.avi", "v/b.mov"} << false
                                 << QStringList{"a.mp4", "b.mp4"};
    // The same base name from two folders: the first source keeps the plain name and the later
    // ones take numbers 2 and 3 in source order.
    QTest::newRow("two folders, one name")
        << QStringList{"v1/clip.avi", "v2/clip.mov", "v2/clip.3gp"}
        << QStringList{"v1/clip.avi", "v2/clip.mov", "v2/clip.3gp"} << false
        << QStringList{"clip.mp4", "clip (2).mp4", "clip (3).mp4"};
    // Both sources sit in the output folder and out/holiday.mp4 is itself the first source, so
    // even with Replace it is not overwritten and both sources are numbered, starting at 2.
    QTest::newRow("source in the output folder is never replaced")
        << QStringList{"out/holiday.avi", "out/holiday.mp4"}
        << QStringList{"out/holiday.mp4", "out/holiday.avi"} << true
        << QStringList{"holiday (2).mp4", "holiday (3).mp4"};
    // Swapping the order of the two sources leaves the planned names the same.
    QTest::newRow("both sources in the output folder")
        << QStringList{"out/holiday.avi", "out/holiday.mp4"}
        << QStringList{"out/holiday.avi", "out/holiday.mp4"} << true
        << QStringList{"holiday (2).mp4", "holiday (3).mp4"};
    // Keeping the existing clip.mp4 moves the source to the first free number, 2.
    QTest::newRow("existing file kept")
        << QStringList{"v/clip.avi", "out/clip.mp4"} << QStringList{"v/clip.avi"} << false
        << QStringList{"clip (2).mp4"};
    // With Replace the existing clip.mp4 is taken over and no number is added.
    QTest::newRow("existing file replaced")
        << QStringList{"v/clip.avi", "out/clip.mp4"} << QStringList{"v/clip.avi"} << true
        << QStringList{"clip.mp4"};
    // Replace covers only a plain name: the existing clip (2).mp4 is still avoided, so the second
    // source skips to 3.
    QTest::newRow("numbered names never replace")
        << QStringList{"v/clip.avi", "v/clip.mov", "out/clip (2).mp4"}
        << QStringList{"v/clip.avi", "v/clip.mov"} << true
        << QStringList{"clip.mp4", "clip (3).mp4"};
    // clip.mp4 and clip (2).mp4 are both taken, so the first free number is 3.
    QTest::newRow("keeping skips every taken number")
        << QStringList{"v/clip.avi", "out/clip.mp4", "out/clip (2).mp4"}
        << QStringList{"v/clip.avi"} << false << QStringList{"clip (3).mp4"};
    // A folder named clip.mp4 blocks that name even under Replace.
    QTest::newRow("a folder of that name is never replaced")
        << QStringList{"v/clip.avi", "out/clip.mp4/"} << QStringList{"v/clip.avi"} << true
        << QStringList{"clip (2).mp4"};
    // Clip.mp4 and clip.mp4 clash, so the second source is numbered although its plain name
    // differs only in case.
    QTest::newRow("names differing in case count as one")
        << QStringList{"v/Clip.avi", "v/clip.mov"} << QStringList{"v/Clip.avi", "v/clip.mov"}
        << false << QStringList{"Clip.mp4", "clip (2).mp4"};
    // A source with no extension still gets .mp4 and so clashes with clip.avi's name.
    QTest::newRow("name without extension")
        << QStringList{"v/clip", "v/clip.avi"} << QStringList{"v/clip", "v/clip.avi"} << false
        << QStringList{"clip.mp4", "clip (2).mp4"};
    // Nothing is made on disk, yet the source that does not exist is still planned.
    QTest::newRow("missing source still gets a name")
        << QStringList{} << QStringList{"v/gone.avi"} << false << QStringList{"gone.mp4"};
}

void TestOutputNames::plan()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, sources);
    QFETCH(bool, replace);
    QFETCH(QStringList, names);
    for (const QString& file : present) {
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path(file)));
        else
            writeFile(path(file), "there");
    }
    QStringList sourcePaths;
    for (const QString& source : sources)
        sourcePaths << path(source);

    const OutputNames outputNames(sourcePaths, path(QStringLiteral("out")));
    const std::vector<PlannedOutput> plan =
        outputNames.Plan(replace ? ExistingFilePolicy::Replace : ExistingFilePolicy::KeepAndRename);

    QStringList planned;
    for (const PlannedOutput& output : plan) {
        // Output is the output folder joined with FileName for every planned entry.
        QCOMPARE(output.Output, path(QStringLiteral("out/")) + output.FileName());
        planned << output.FileName();
    }
    QCOMPARE(planned, names);
    // The plan has one entry per source in source order, so index i pairs them; PlainName is
    // Mp4Name of the source, and Renamed is true only when numbering changed it.
    for (qsizetype i = 0; i < qsizetype(plan.size()); ++i) {
        QCOMPARE(plan[i].Source, sourcePaths.at(i));
        QCOMPARE(plan[i].PlainName, OutputNames::Mp4Name(sourcePaths.at(i)));
        QCOMPARE(plan[i].Renamed(), plan[i].FileName() != plan[i].PlainName);
    }
    // Planning writes nothing.
    QCOMPARE(QDir(path(QStringLiteral("out")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                 .size(),
             qsizetype(std::count_if(present.cbegin(), present.cend(),
                                     [](const QString& f) { return f.startsWith("out/"); })));
}

// Five entries name two files: the repeat, the file link and the path through the linked folder
// all resolve to v/clip.avi, so Sources keeps the first spelling of each file, in order.
void TestOutputNames::sameFileListedTwiceIsConvertedOnce()
{
    writeFile(path(QStringLiteral("v/clip.avi")), "video");
    writeFile(path(QStringLiteral("v/other.avi")), "video");
    QVERIFY(QFile::link(path(QStringLiteral("v/clip.avi")), path(QStringLiteral("v/link.avi"))));
    QVERIFY(QFile::link(path(QStringLiteral("v")), path(QStringLiteral("via"))));
    const QStringList sources{
        path(QStringLiteral("v/clip.avi")), path(QStringLiteral("v/other.avi")),
        path(QStringLiteral("v/clip.avi")), path(QStringLiteral("v/link.avi")),
        path(QStringLiteral("via/clip.avi"))};

    const OutputNames names(sources, path(QStringLiteral("out")));

    QCOMPARE(names.Sources(), sources.first(2));
    const std::vector<PlannedOutput> plan = names.Plan(ExistingFilePolicy::KeepAndRename);
    QCOMPARE(plan.size(), size_t(2));
    // The duplicates claim no name, so the first source keeps clip.mp4 without a number.
    QCOMPARE(plan[0].FileName(), QStringLiteral("clip.mp4"));
}

// out/a.mp4 blocks the first a.avi and is listed; out/a (2).mp4 is not, though the second a.avi is
// numbered past it; unrelated.mp4 matches no source; out/c.mp4 is left out because it is a source
// itself.
void TestOutputNames::existingFilesAreThoseInTheWay()
{
    for (const char* file : {"v1/a.avi", "v2/a.avi", "v1/b.avi", "v1/c.avi", "out/a.mp4",
                             "out/a (2).mp4", "out/c.mp4", "out/unrelated.mp4"})
        writeFile(path(QLatin1String(file)), "there");
    // A source in the output folder is no file in the way: it is never replaced.
    const QStringList sources{path("v1/a.avi"), path("v2/a.avi"), path("v1/b.avi"),
                              path("v1/c.avi"), path("out/c.mp4")};

    // The output folder is given with a trailing slash here, yet the listed path has no doubled
    // slash.
    const OutputNames names(sources, path(QStringLiteral("out/")));

    QCOMPARE(names.ExistingFiles(), QStringList{path("out/a.mp4")});
    // b.avi's plain name is free, so nothing is in the way.
    QCOMPARE(OutputNames({path("v1/b.avi")}, path(QStringLiteral("out"))).ExistingFiles(),
             QStringList());
}

// The third argument replaces Mp4Name; both sources map to an existing name, so numbering starts
// at 2 and goes before the last dot, keeping the extension's case.
void TestOutputNames::otherNamingScheme()
{
    writeFile(path(QStringLiteral("out/M4V00001.MP4")), "there");
    const OutputNames names({path("v/a.avi"), path("v/b.avi")}, path(QStringLiteral("out")),
                            [](const QString&) { return QStringLiteral("M4V00001.MP4"); });
    QStringList planned;
    for (const PlannedOutput& output : names.Plan(ExistingFilePolicy::KeepAndRename))
        planned << output.FileName();
    QCOMPARE(planned, QStringList({"M4V00001 (2).MP4", "M4V00001 (3).MP4"}));
}

void TestOutputNames::numberedName_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numbered");
    // Number 1 gives the plain name back unchanged.
    QTest::newRow("first is plain") << "clip.mp4" << 1 << "clip.mp4";
    QTest::newRow("second") << "clip.mp4" << 2 << "clip (2).mp4";
    // Only the last dot starts the extension, so the number goes before ".mp4".
    QTest::newRow("dots in name") << "a.b.c.mp4" << 12 << "a.b.c (12).mp4";
    QTest::newRow("no extension") << "clip" << 2 << "clip (2)";
    // A name whose only dot is its first character has no extension, so the number goes at the
    // end.
    QTest::newRow("hidden name") << ".mp4" << 3 << ".mp4 (3)";
    const QString longBase(250, QLatin1Char('a'));
    // 250 + 4 = 254 bytes; adding " (2)" makes 258, so three characters go from the base: 247 + 4
    // + 4 = 255.
    QTest::newRow("long name keeps within 255 bytes")
        << longBase + ".mp4" << 2 << QString(247, QLatin1Char('a')) + " (2).mp4";
    // "é" is two bytes: the base loses whole characters only.
    const QString accents(125, QChar(0xe9));
    // 125 × 2 = 250 bytes; with " (10)" and ".mp4" that is 259, so two characters go: 246 + 5 + 4
    // = 255.
    QTest::newRow("long name cut between characters")
        << accents + ".mp4" << 10 << QString(123, QChar(0xe9)) + " (10).mp4";
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAC"); // four bytes, two UTF-16 units
    // 62 × 4 = 248 bytes; 248 + 4 + 4 = 256 is one over, so one whole emoji goes: 244 + 8 = 252,
    // never half a surrogate pair.
    QTest::newRow("long name cut between surrogate pairs")
        << emoji.repeated(62) + ".mp4" << 2 << emoji.repeated(61) + " (2).mp4";
}

void TestOutputNames::numberedName()
{
    QFETCH(QString, plain);
    QFETCH(int, number);
    QFETCH(QString, numbered);
    QCOMPARE(OutputNames::NumberedName(plain, number), numbered);
    // Also holds every expected name in the rows to the 255-byte limit.
    QVERIFY(numbered.toUtf8().size() <= 255);
}

QTEST_GUILESS_MAIN(TestOutputNames)
#include "tst_OutputNames.moc"
