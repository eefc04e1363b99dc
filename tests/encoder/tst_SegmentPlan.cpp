/*
 * Checks parseFrameRate, which turns decimal rate text into an exact fraction, and planSegments,
 * which cuts a source of a given length into parts using its keyframe times. Each case builds
 * evenly spaced keyframes and plans the parts. For every join it then checks that neighbouring
 * parts meet at the expected picture and that each later part carries 30 warm-up pictures. It also
 * checks that the part's seek time lands just after a keyframe and early enough to decode them.
 * Sources that cannot hold the requested parts with their warm-up must give an empty plan.
 */
#include "SegmentPlan.h"

#include <QTest>

#include <cmath>
#include <vector>

// How av splits a long source by time: joins where the parts share the work, on the
// keyframe grid when it is close, and each part opened just after a source keyframe early
// enough that its warm-up pictures come from what it decodes.
namespace {

// Times start at 0 and stay below length, so keyframesEvery(2, 60) gives 30 values from 0 to 58.
std::vector<double> keyframesEvery(double seconds, double length)
{
    std::vector<double> times;
    for (double t = 0; t < length; t += seconds)
        times.push_back(t);
    return times;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestSegmentPlan : public QObject
{
    Q_OBJECT

private slots:
    void readsRatesExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long long>("numerator");
        QTest::addColumn<long long>("denominator");
        // Decimals become a fraction in lowest terms: 15.00 is 1500/100 reduced to 15/1, and 12.5
        // is 125/10 reduced to 25/2.
        QTest::newRow("15.00") << "15.00" << 15LL << 1LL;
        QTest::newRow("29.97") << "29.97" << 2997LL << 100LL;
        QTest::newRow("25") << "25" << 25LL << 1LL;
        QTest::newRow("12.5") << "12.5" << 25LL << 2LL;
        // A zero numerator in the table marks text that must be refused: empty, zero, a slash
        // fraction or two points.
        QTest::newRow("empty") << "" << 0LL << 0LL;
        QTest::newRow("zero") << "0.00" << 0LL << 0LL;
        QTest::newRow("fraction") << "30000/1001" << 0LL << 0LL;
        QTest::newRow("two points") << "1.2.3" << 0LL << 0LL;
    }

    void readsRatesExactly()
    {
        QFETCH(QString, text);
        QFETCH(long long, numerator);
        QFETCH(long long, denominator);
        const auto rate = parseFrameRate(text.toStdString());
        QCOMPARE(rate.has_value(), numerator != 0);
        if (rate) {
            QCOMPARE(rate->numerator, numerator);
            QCOMPARE(rate->denominator, denominator);
        }
    }

    void splitsWhereThePartsShareTheWork_data()
    {
        QTest::addColumn<std::vector<double>>("keyframes");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("keyframeInterval");
        QTest::addColumn<QList<int>>("joins");

        // At 15 pictures a second, 60 s is 900 pictures; an even halving would fall at 450, but
        // the join expected is 453.
        QTest::newRow("60 s, keyframe every 2 s, 2 parts")
            << keyframesEvery(2, 60) << 60.0 << "15.00" << 2 << 300 << QList<int>{453};
        // Thirds of 900 fall at 300 and 600, both multiples of the 300-picture keyframe interval,
        // and they are kept exactly.
        QTest::newRow("60 s, 3 parts, joins onto the keyframe interval")
            << keyframesEvery(2, 60) << 60.0 << "15.00" << 3 << 300 << QList<int>{300, 600};
        // About 1798 pictures at 29.97 give quarters near 450, 899 and 1349; the joins expected
        // are 454, 900 and 1353.
        QTest::newRow("60 s, 4 parts at 29.97")
            << keyframesEvery(1, 60) << 60.0 << "29.97" << 4 << 300 << QList<int>{454, 900, 1353};
        // Keyframes every 1/25 s lie close to any seek point; 20 s at 15 fps is 300 pictures, and
        // the join is the exact half, 150.
        QTest::newRow("every picture a keyframe")
            << keyframesEvery(1 / 25.0, 20) << 20.0 << "15.00" << 2 << 300 << QList<int>{150};
        QTest::newRow("10 s keyframe interval: the part starts up to 10 s early")
            << keyframesEvery(10, 60) << 60.0 << "15.00" << 2 << 300 << QList<int>{483};
    }

    void splitsWhereThePartsShareTheWork()
    {
        QFETCH(std::vector<double>, keyframes);
        QFETCH(double, length);
        QFETCH(QString, rate);
        QFETCH(int, parts);
        QFETCH(int, keyframeInterval);
        QFETCH(QList<int>, joins);

        const FrameRate frameRate = *parseFrameRate(rate.toStdString());
        // The options are the part count, 30 and the keyframeInterval column; warmUp() of every
        // later part is checked against that 30.
        const std::vector<Segment> segments =
            planSegments(keyframes, length, frameRate, {parts, 30, keyframeInterval});
        QCOMPARE(int(segments.size()), parts);
        // The first part starts at the source's start with no seek, and the last runs to the end
        // with no end picture.
        QVERIFY(!segments.front().seekSeconds);
        QCOMPARE(segments.front().firstEncoded, 0);
        QCOMPARE(segments.front().keptFrom, 0);
        QVERIFY(!segments.back().end);
        for (std::size_t i = 1; i < segments.size(); ++i) {
            const Segment& part = segments[i];
            QCOMPARE(part.keptFrom, joins[int(i) - 1]);
            // Parts meet with no gap or overlap: each part's end equals the next part's first kept
            // picture.
            QCOMPARE(*segments[i - 1].end, part.keptFrom);
            QCOMPARE(part.warmUp(), 30);
            // Opened just after a keyframe, which FFmpeg's seek then finds...
            QVERIFY(part.seekSeconds);
            // upper_bound finds the first keyframe after the seek time, so the one before it is
            // where decoding begins.
            const auto keyframe =
                std::upper_bound(keyframes.begin(), keyframes.end(), *part.seekSeconds);
            QVERIFY(keyframe != keyframes.begin());
            const double start = *std::prev(keyframe);
            QVERIFY2(*part.seekSeconds - start <= 0.05 + 1e-9, qPrintable(QString::number(start)));
            // ...at most the seek's slack before the first encoded picture's predecessor, so
            // that every encoded picture is picked from decoded ones as the whole run picks.
            QVERIFY(*part.seekSeconds * frameRate.value() <= part.firstEncoded - 2 + 1e-9);
            // Decoding starts no earlier than the keyframe interval asks.
            QVERIFY(start >= (part.firstEncoded - 2) / frameRate.value() -
                                 (keyframes.size() > 1 ? keyframes[1] - keyframes[0] : 0) - 0.05);
        }
    }

    void refusesWhatCannotBeSplit_data()
    {
        QTest::addColumn<std::vector<double>>("keyframes");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("parts");
        // At 15 fps the 30-picture warm-up takes 2 s, which every row below measures against.
        QTest::newRow("one keyframe only") << std::vector<double>{0} << 60.0 << 2;
        QTest::newRow("no keyframe") << std::vector<double>{} << 60.0 << 2;
        // Each 2 s half is no longer than the 2 s warm-up it would need.
        QTest::newRow("too short for its warm-up") << keyframesEvery(0.5, 4) << 4.0 << 2;
        QTest::newRow("one part") << keyframesEvery(1, 60) << 60.0 << 1;
        // Eight parts of 1.25 s each are all shorter than the 2 s warm-up.
        QTest::newRow("parts shorter than their warm-up") << keyframesEvery(0.1, 10) << 10.0 << 8;
        QTest::newRow("no length") << keyframesEvery(1, 60) << 0.0 << 2;
    }

    void refusesWhatCannotBeSplit()
    {
        QFETCH(std::vector<double>, keyframes);
        QFETCH(double, length);
        QFETCH(int, parts);
        // The rate is fixed at 15/1, so the rows need no rate column.
        QVERIFY(planSegments(keyframes, length, {15, 1}, {parts, 30, 300}).empty());
    }
};

QTEST_GUILESS_MAIN(TestSegmentPlan)
#include "tst_SegmentPlan.moc"
