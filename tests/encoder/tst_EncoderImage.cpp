#include <QFile>
#include <QTest>

// The application writes its encoder from the resource ":/exefile/av"; it must be the
// program built alongside it, byte for byte.
class TestEncoderImage : public QObject
{
    Q_OBJECT

private slots:
    void resourceIsTheBuiltProgram()
    {
        QFile built(QStringLiteral(AV_PROGRAM));
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.errorString()));
        QFile image(QStringLiteral(":/exefile/av"));
        QVERIFY2(image.open(QIODevice::ReadOnly), "the resource :/exefile/av is missing");
        const QByteArray program = built.readAll();
        QVERIFY(program.startsWith("\x7f"
                                   "ELF"));
        QCOMPARE(image.readAll(), program);
    }
};

QTEST_GUILESS_MAIN(TestEncoderImage)
#include "tst_EncoderImage.moc"
