/*
 * Checks pspTitle, which turns title bytes into UTF-8 for the PSP box, and pspTitleIsCut. Valid
 * UTF-8 is kept when each character fits in 16 bits, and characters beyond that are replaced by
 * one fixed three-byte character. Text that is not valid UTF-8 is read whole as Latin-1, so each
 * high byte becomes two UTF-8 bytes. The result is cut to longestPspTitle characters.
 */
#include "TitleText.h"

#include <QTest>

class TestTitleText : public QObject
{
    Q_OBJECT

private slots:
    void pspTitle_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ASCII with quotes")
            << QByteArray("say \"hi\" 'x'") << QByteArray("say \"hi\" 'x'");
        QTest::newRow("accents in UTF-8") << QByteArray("Déjà vu Ø") << QByteArray("Déjà vu Ø");
        QTest::newRow("16-bit character kept") << QByteArray("\xE2\x82\xAC 5") << QByteArray("€ 5");
        QTest::newRow("emoji replaced")
            << QByteArray("a\xF0\x9F\x98\x80z") << QByteArray("a\xEF\xBF\xBDz");
        QTest::newRow("largest character replaced")
            << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray("\xEF\xBF\xBD");
        QTest::newRow("Latin-1 converted") << QByteArray("Caf\xE9 \xC0") << QByteArray("Café À");
        // One invalid sequence makes the whole title Latin-1, so the lone lead byte becomes two
        // bytes.
        QTest::newRow("cut UTF-8 sequence read as Latin-1")
            << QByteArray("ab\xC3") << QByteArray("ab\xC3\x83");
        QTest::newRow("overlong encoding read as Latin-1")
            << QByteArray("\xC0\xAF") << QByteArray("\xC3\x80\xC2\xAF");
        QTest::newRow("encoded surrogate read as Latin-1")
            << QByteArray("\xED\xA0\x80") << QByteArray("\xC3\xAD\xC2\xA0\xC2\x80");
        // The box counts 16-bit characters; a cut never splits a character's bytes.
        const QByteArray euro("\xE2\x82\xAC");
        QTest::newRow("longest title kept")
            << euro.repeated(longestPspTitle) << euro.repeated(longestPspTitle);
        QTest::newRow("longer title cut at a whole character")
            << euro.repeated(longestPspTitle + 1) << euro.repeated(longestPspTitle);
        // 40000 Latin-1 bytes become 40000 two-byte characters before the cut keeps
        // longestPspTitle of them.
        QTest::newRow("long Latin-1 title cut after conversion")
            << QByteArray(40000, '\xE9') << QByteArray("\xC3\xA9").repeated(longestPspTitle);
    }

    void pspTitle()
    {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(::pspTitle(title.toStdString())), expected);
        // The cut flag is expected exactly when the title, read as UTF-8, holds more UTF-16 units
        // than longestPspTitle.
        QCOMPARE(pspTitleIsCut(title.toStdString()),
                 QString::fromUtf8(title).size() > qsizetype(longestPspTitle));
    }
};

QTEST_GUILESS_MAIN(TestTitleText)
#include "tst_TitleText.moc"
