#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Points the user's runtime folder, under which the work folder is made, at
// a fresh private folder for each test, so no test touches the real one.
class TestWorkFolder
{
public:
    TestWorkFolder()
    {
        runtime = QDir(dir.path()).canonicalPath() + QLatin1String("/Run Time Folder");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }

    QTemporaryDir dir;
    QString runtime;
};
