#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Points the user's runtime folder, under which the work folder is made, and the
// user's settings folder at fresh private folders for each test, so no test
// touches the real ones and each window starts from the default settings.
class TestWorkFolder
{
public:
    TestWorkFolder()
    {
        runtime = QDir(dir.path()).canonicalPath() + QLatin1String("/Run Time Folder");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        config = QDir(dir.path()).canonicalPath() + QLatin1String("/Config Folder");
        QDir().mkpath(config);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }

    QTemporaryDir dir;
    QString runtime;
    QString config;
};
