/*
 * Table-driven tests fix the rules of the path helpers used to build FFmpeg arguments:
 * absolutePath joins names onto a folder, isPictureSequenceOutput decides whether an output is a
 * series of still images, frameFileName expands a printf-style frame number, and localFileUrl
 * prefixes file:. Each _data method's rows run one by one through the slot of the same name.
 */
#include "FilePaths.h"

#include <QTest>

class TestFilePaths : public QObject
{
    Q_OBJECT

private slots:
    void absolutePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative") << "/tmp/Tovenar"
                                  << "thumb%d.jpg"
                                  << "/tmp/Tovenar/thumb%d.jpg";
        // A root folder gives /a.avi, not //a.avi.
        QTest::newRow("folder with slash") << "/"
                                           << "a.avi"
                                           << "/a.avi";
        QTest::newRow("absolute stays") << "/tmp"
                                        << "/home/a b.avi"
                                        << "/home/a b.avi";
        // A name starting with a dash gets the folder in front, so the result no longer begins
        // with '-'.
        QTest::newRow("leading dash") << "/w"
                                      << "-x.avi"
                                      << "/w/-x.avi";
    }

    void absolutePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(::absolutePath(folder.toStdString(), path.toStdString())),
                 expected);
    }

    void isPictureSequenceOutput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("expected");
        // An empty format leaves the decision to the extension, compared without regard to case
        // and taken only from the last path component.
        QTest::newRow("jpg") << "/w/thumb%d.jpg"
                             << "" << true;
        QTest::newRow("JPEG in capitals") << "/w/A.JPEG"
                                          << "" << true;
        QTest::newRow("png") << "/w/s%03d.png"
                             << "" << true;
        QTest::newRow("mp4") << "/w/clip.mp4"
                             << "" << false;
        QTest::newRow("dot only in the folder") << "/w.jpg/clip"
                                                << "" << false;
        // A named format overrides the extension: psp makes a .jpg name no sequence, and image2
        // makes an extensionless name one.
        QTest::newRow("format psp wins over extension") << "/w/clip.jpg"
                                                        << "psp" << false;
        QTest::newRow("format image2") << "/w/frames"
                                       << "image2" << true;
    }

    void isPictureSequenceOutput()
    {
        QFETCH(QString, path);
        QFETCH(QString, format);
        QFETCH(bool, expected);
        QCOMPARE(::isPictureSequenceOutput(path.toStdString(), format.toStdString()), expected);
    }

    void frameFileName_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // Only %d with an optional zero-padded width is expanded, and %% becomes %; the width is a
        // minimum, so 123 in %02d stays 123.
        QTest::newRow("thumbnail") << "/w/thumb%d.jpg" << 1 << "/w/thumb1.jpg";
        QTest::newRow("zero padded") << "s%03d.png" << 7 << "s007.png";
        QTest::newRow("wider number than padding") << "s%02d.png" << 123 << "s123.png";
        QTest::newRow("percent sign") << "100%%_%d.jpg" << 2 << "100%_2.jpg";
        // With no %d, a stray or trailing %, or a width such as 999, the name comes back exactly
        // as given, %% included.
        QTest::newRow("no number: name as it stands") << "100%%.jpg" << 1 << "100%%.jpg";
        QTest::newRow("stray percent: name as it stands") << "a%x%d.jpg" << 1 << "a%x%d.jpg";
        QTest::newRow("percent at the end") << "a%d%" << 1 << "a%d%";
        QTest::newRow("absurd width") << "a%999d.jpg" << 1 << "a%999d.jpg";
    }

    void frameFileName()
    {
        QFETCH(QString, pattern);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(::frameFileName(pattern.toStdString(), number)), expected);
    }

    void localFileUrlKeepsTheNameIntact()
    {
        QCOMPARE(QString::fromStdString(localFileUrl("/w/http://x -y.avi")),
                 QStringLiteral("file:/w/http://x -y.avi"));
    }
};

QTEST_GUILESS_MAIN(TestFilePaths)
#include "tst_FilePaths.moc"
