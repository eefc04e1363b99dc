/*
 * Checks keptSampleRate, which keeps a source sample rate only if it is 48000, 44100 or 24000 and
 * otherwise gives 44100, even when there is no sound. Also checks parseSoundRate, which reads a
 * rate from a one-line listing.
 */
#include "SoundRate.h"

#include <QTest>

class TestSoundRate : public QObject
{
    Q_OBJECT

private slots:
    void keptSampleRate_data()
    {
        QTest::addColumn<std::optional<int>>("source");
        QTest::addColumn<int>("kept");
        QTest::newRow("48 kHz is offered") << std::optional(48000) << 48000;
        QTest::newRow("44.1 kHz is offered") << std::optional(44100) << 44100;
        QTest::newRow("24 kHz is offered") << std::optional(24000) << 24000;
        QTest::newRow("22.05 kHz is not") << std::optional(22050) << 44100;
        QTest::newRow("8 kHz is not") << std::optional(8000) << 44100;
        QTest::newRow("96 kHz is not") << std::optional(96000) << 44100;
        QTest::newRow("no sound") << std::optional<int>() << 44100;
    }

    void keptSampleRate()
    {
        QFETCH(std::optional<int>, source);
        QFETCH(int, kept);
        // The free functions are called through :: because the slots carry the same names.
        QCOMPARE(::keptSampleRate(source), kept);
    }

    void parseSoundRate_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<std::optional<int>>("rate");
        // The number before a trailing comma is read; empty text, N/A and 0 give no rate.
        QTest::newRow("rate") << "48000\n" << std::optional(48000);
        QTest::newRow("rate with a side data column") << "22050,\n" << std::optional(22050);
        QTest::newRow("no sound stream") << "" << std::optional<int>();
        QTest::newRow("unknown") << "N/A\n" << std::optional<int>();
        QTest::newRow("zero") << "0\n" << std::optional<int>();
    }

    void parseSoundRate()
    {
        QFETCH(QString, listing);
        QFETCH(std::optional<int>, rate);
        QCOMPARE(::parseSoundRate(listing.toStdString()), rate);
    }
};

QTEST_GUILESS_MAIN(TestSoundRate)
#include "tst_SoundRate.moc"
