#include "EncoderCommands.h"
#include "RunProcess.h"
#include "WorkFolder.h"
#include "mainunit.h"
#include "workThread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDesktopServices.h"
#include "TestFiles.h"

using namespace TestFiles;

// The window's creation and destruction, with the user's runtime folder
// pointed at a private folder whose path holds blanks.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startPreparesWorkFolderAndEncoder();
    void secondStartReplacesEncoder();
    void closeEmptiesWorkFolder();
    void unsafeWorkFolderIsNeverUsed();

private:
    FakeDesktopServices m_desktop;
    QString m_runtime;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMainForm::init()
{
    m_desktop.boxes.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_runtime = QDir(m_dir->path()).canonicalPath() + QLatin1String("/Run Time Folder");
    QVERIFY(QDir().mkpath(m_runtime));
    QVERIFY(
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", m_runtime.toUtf8());
    // The window remembers its settings when closed: never in the user's own folder.
    qputenv("XDG_CONFIG_HOME", (m_dir->path() + QLatin1String("/config")).toUtf8());
}

void TestMainForm::startPreparesWorkFolderAndEncoder()
{
    IsConverting = true;

    TMainForm form(m_desktop);

    // The copy's own folder inside the per-user one.
    QVERIFY2(WorkFolder.startsWith(m_runtime + QLatin1String("/Tovenar/copy-")),
             qPrintable(WorkFolder));
    QVERIFY(WorkFolder.endsWith(QLatin1Char('/')));
    QVERIFY(IsPrivateFolder(WorkFolder));
    QCOMPARE(readAll(WorkFolder + QLatin1String("av.exe")),
             readAll(QStringLiteral(":/exefile/av")));
    QVERIFY(QFileInfo(WorkFolder + QLatin1String("av.exe")).isExecutable());
    QVERIFY(!IsConverting);
    QVERIFY(form.WorkThreadInfo() != nullptr);
    QCOMPARE(form.WorkThreadInfo()->Resolution(), QStringLiteral("320x240"));
    QVERIFY(form.CompressPositionMessage() >= QEvent::User);
    QCOMPARE(form.size(), QSize(630, 530));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kestrom Tovenar "));
}

void TestMainForm::secondStartReplacesEncoder()
{
    // What a copy that was killed left: its folder with a broken encoder, its lock free.
    const QString left = m_runtime + QLatin1String("/Tovenar/copy-killed/");
    writeFile(left + QLatin1String("av.exe"), QByteArray(100000, '\0'));
    writeFile(m_runtime + QLatin1String("/Tovenar/copy-killed.lock"), "");

    TMainForm form(m_desktop);

    QVERIFY(!QFileInfo::exists(left));
    const QString encoder = WorkFolder + QLatin1String("av.exe");
    QCOMPARE(readAll(encoder), readAll(QStringLiteral(":/exefile/av")));
    QVERIFY(QFileInfo(encoder).isExecutable());
    // What was written runs as the encoder, from the work folder.
    QCOMPARE(RunProcess(WorkFolder, EncoderProgram(WorkFolder),
                        {QStringLiteral("-i"), QStringLiteral("My Clip.avi")},
                        QStringLiteral("encoder.log")),
             0);
    QCOMPARE(LastLogLine(WorkFolder, QStringLiteral("encoder.log")),
             QStringLiteral("test encoder -i My Clip.avi"));
}

void TestMainForm::closeEmptiesWorkFolder()
{
    QString workFolder;
    {
        TMainForm form(m_desktop);
        workFolder = WorkFolder;
        writeFile(workFolder + QLatin1String("thumb1.jpg"), "frame");
        writeFile(workFolder + QLatin1String("vstats_101500.log"), "stats");
        writeFile(workFolder + QLatin1String("nested/deeper/file"), "x");
    }

    // The copy's folder goes whole, and nothing of it is left in the per-user one.
    QVERIFY(!QFileInfo::exists(workFolder));
    QCOMPARE(entriesBelow(m_runtime + QLatin1String("/Tovenar")), QStringList());

    // The next start has a folder of its own, with the encoder.
    TMainForm again(m_desktop);
    QVERIFY(QFileInfo::exists(WorkFolder + QLatin1String("av.exe")));
}

void TestMainForm::unsafeWorkFolderIsNeverUsed()
{
    // Another user's folder planted where ours would be.
    const QString planted = m_dir->path() + QLatin1String("/planted");
    writeFile(planted + QLatin1String("/theirs.txt"), "not ours");
    QVERIFY(QFile::link(planted, m_runtime + QLatin1String("/Tovenar")));
    const QString current = m_dir->path() + QLatin1String("/current");
    writeFile(current + QLatin1String("/mine.txt"), "stays");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current));

    {
        TMainForm form(m_desktop);
        QCOMPARE(WorkFolder, QString());
        // Said once, plainly, naming the folder.
        QTRY_COMPARE(m_desktop.boxes.size(), 1);
        const QString message = m_desktop.boxes.at(0).text;
        QVERIFY2(message.contains(QLatin1String("not safe")), qPrintable(message));
        QVERIFY2(message.contains(m_runtime + QLatin1String("/Tovenar/")), qPrintable(message));
        QCOMPARE(m_desktop.boxes.at(0).icon, TMessageIcon::Critical);
        // Add does not open the file dialog to make grey cells: it says why instead.
        m_desktop.fileAnswers.enqueue({current + QLatin1String("/mine.txt")});
        form.pnl1_btnAddClick();
        QCOMPARE(m_desktop.fileDialogFilters.size(), 0);
        QCOMPARE(m_desktop.boxes.size(), 2);
        QCOMPARE(m_desktop.boxes.at(1).text, message);
        m_desktop.fileAnswers.clear();
    }

    QDir::setCurrent(previous);
    QCOMPARE(entriesBelow(planted), QStringList{planted + QLatin1String("/theirs.txt")});
    QCOMPARE(entriesBelow(current), QStringList{current + QLatin1String("/mine.txt")});
}

QTEST_MAIN(TestMainForm)
#include "tst_TMainForm.moc"
