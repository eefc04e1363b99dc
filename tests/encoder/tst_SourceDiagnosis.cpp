/*
 * Checks how a source that could not be opened is explained. unreadableSourceReason takes what
 * inspectSource found, a state plus the first bytes of the file, together with FFmpeg's error
 * lines, and picks one sentence. For states other than Present the rows expect a sentence set by
 * the state alone. For a present file the head bytes choose between a file that is not video, a
 * recording whose index is missing and a known container that is damaged. The last test runs
 * inspectSource on real files to check the states and the 512-byte head.
 */
#include "SourceDiagnosis.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies the bytes into the vector type that the SourceFile head holds.
std::vector<unsigned char> bytes(const QByteArray& data)
{
    return {data.begin(), data.end()};
}

std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

// A 400-byte head with the sync byte at 0 and again at 188, one transport stream packet apart; the
// last row shows that one sync byte alone is not enough.
QByteArray transportStreamHead()
{
    QByteArray head(400, '\0');
    head[0] = 0x47;
    head[188] = 0x47;
    return head;
}

} // namespace

// Lets the enum serve as a test data column.
Q_DECLARE_METATYPE(SourceFile::State)

class TestSourceDiagnosis : public QObject
{
    Q_OBJECT

private slots:
    void reason_data()
    {
        QTest::addColumn<SourceFile::State>("state");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QStringList>("ffmpegReasons");
        QTest::addColumn<QString>("reason");

        const QStringList invalid{"Invalid data found when processing input"};
        // noIndex pairs the missing-moov line with the generic invalid-data line.
        const QStringList noIndex{"moov atom not found", invalid[0]};
        using State = SourceFile::State;
        QTest::newRow("missing") << State::Missing << QByteArray() << QStringList{}
                                 << "the file does not exist";
        QTest::newRow("folder") << State::Folder << QByteArray() << invalid
                                << "it is a folder, not a video file";
        QTest::newRow("not readable") << State::NotReadable << QByteArray() << invalid
                                      << "av is not allowed to read the file";
        QTest::newRow("empty") << State::Empty << QByteArray() << invalid << "the file is empty";
        // Plain text with the index message still counts as not a video, so the head decides and
        // not the message alone.
        QTest::newRow("text named .mov") << State::Present << QByteArray("Shopping list\nmilk\n")
                                         << noIndex << "it is not a video file";
        // Heads that start with an ftyp box, or in the next row with mdat, are read as an
        // incomplete recording when paired with the missing-moov message.
        QTest::newRow("recording without its index")
            << State::Present
            << QByteArray("\0\0\0\x20"
                          "ftypisom",
                          12)
            << noIndex
            << "the recording is incomplete: its index is missing, so none of it can be read";
        QTest::newRow("recording starting with its media data")
            << State::Present << QByteArray("\0\x10\0\0mdat", 8) << noIndex
            << "the recording is incomplete: its index is missing, so none of it can be read";
        // The rows for other containers give only the generic invalid-data line and expect the
        // damaged-or-incomplete sentence.
        QTest::newRow("AVI") << State::Present << QByteArray("RIFF\x10\0\0\0AVI LIST", 16)
                             << invalid << "the file is damaged or incomplete";
        QTest::newRow("Matroska") << State::Present << QByteArray("\x1a\x45\xdf\xa3\x01", 5)
                                  << invalid << "the file is damaged or incomplete";
        QTest::newRow("MPEG program stream") << State::Present << QByteArray("\0\0\1\xba\x44", 5)
                                             << invalid << "the file is damaged or incomplete";
        QTest::newRow("MPEG transport stream") << State::Present << transportStreamHead() << invalid
                                               << "the file is damaged or incomplete";
        QTest::newRow("one sync byte is no transport stream")
            << State::Present << QByteArray(400, '\0').replace(0, 1, "\x47") << invalid
            << "it is not a video file";
    }

    void reason()
    {
        QFETCH(SourceFile::State, state);
        QFETCH(QByteArray, head);
        QFETCH(QStringList, ffmpegReasons);
        QFETCH(QString, reason);
        // SourceFile is built directly, so no file is touched.
        const SourceFile source{state, bytes(head)};
        QCOMPARE(QString::fromStdString(unreadableSourceReason(source, toStd(ffmpegReasons))),
                 reason);
    }

    void inspectsWhatIsOnDisk()
    {
        QTemporaryDir folder;
        const auto inspect = [&](const QString& name) {
            return inspectSource(folder.filePath(name).toStdString());
        };
        // A missing name, the temporary folder itself and an empty file give Missing, Folder and
        // Empty.
        QCOMPARE(inspect("missing.avi").state, SourceFile::State::Missing);
        QCOMPARE(inspectSource(folder.path().toStdString()).state, SourceFile::State::Folder);

        QFile empty(folder.filePath("empty.avi"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QCOMPARE(inspect("empty.avi").state, SourceFile::State::Empty);

        QFile film(folder.filePath("film.avi"));
        QVERIFY(film.open(QIODevice::WriteOnly));
        // 2004 bytes are written, but only the first 512 are kept as the head, and a head starting
        // with RIFF counts as a media file.
        film.write(QByteArray("RIFF") + QByteArray(2000, 'x'));
        film.close();
        const SourceFile present = inspect("film.avi");
        QCOMPARE(present.state, SourceFile::State::Present);
        QCOMPARE(present.head.size(), std::size_t(512));
        QVERIFY(looksLikeMediaFile(present.head));
    }
};

QTEST_GUILESS_MAIN(TestSourceDiagnosis)
#include "tst_SourceDiagnosis.moc"
