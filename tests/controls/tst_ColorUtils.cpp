/*
 * Checks the colour helpers: half-to-even rounding, conversion between TColor and HSL in unit and
 * scaled forms, DarkenColor, and the resolving of system colours. A TColor holds either a plain
 * RGB value or a system colour index flagged with kSystemColorFlag. System colours resolve through
 * the application palette, so the tests that set a palette depend on cleanup restoring the one
 * saved in initTestCase. In the scaled form, hue is scaled by 239 and saturation and lightness by
 * 240, as the rows' numbers show.
 */
#include "FlatUtilitys.h"
#include "HSLUtils.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

// This is needed for THslScaled to serve as a QTest data column.
Q_DECLARE_METATYPE(THslScaled)

class TestColorUtils : public QObject
{
    Q_OBJECT

private slots:
    // This is the palette every test starts from; cleanup puts it back after each test.
    void initTestCase() { FOriginalPalette = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(FOriginalPalette); }

    void roundHalfEven_data();
    void roundHalfEven();
    void colorToHslScaled_data();
    void colorToHslScaled();
    void hslScaledToColor_data();
    void hslScaledToColor();
    void colorToHslKeepsHueInsideTheCircle();
    void hslToColorWrapsChannelHuesOnce();
    void darkenColor_data();
    void darkenColor();
    void darkenColorOfLightBaseStaysInsideEachByte();
    void darkenColorResolvesSystemColorFirst();
    void systemColorResolvesThroughPalette_data();
    void systemColorResolvesThroughPalette();
    void unknownSystemColorIsBlack_data();
    void unknownSystemColorIsBlack();
    void plainColorIsItsOwnRgb();

private:
    QPalette FOriginalPalette;
};

void TestColorUtils::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("half to even zero") << 0.5 << 0.0;
    QTest::newRow("half to even two from below") << 1.5 << 2.0;
    QTest::newRow("half to even two from above") << 2.5 << 2.0;
    // 127.5 is the grey channel that HSL lightness 120 gives back; half to even makes it 128.
    QTest::newRow("grey 127.5") << 127.5 << 128.0;
    // Only an exact half goes to even; values off it by any amount round normally.
    QTest::newRow("just below a half") << 2.4999999 << 2.0;
    QTest::newRow("just above a half") << 2.5000001 << 3.0;
    QTest::newRow("negative half") << -2.5 << -2.0;
    QTest::newRow("whole") << 7.0 << 7.0;
}

void TestColorUtils::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestColorUtils::colorToHslScaled_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<THslScaled>("hsl");
    QTest::newRow("green") << RgbColor(0, 255, 0) << THslScaled{80, 240, 120};
    // Traced example: the channels are 0.2, 0.4 and 0.6, so L = (0.6 + 0.2) / 2 = 0.4, giving 96.
    // S = 0.4 / 0.8 = 0.5, giving 120. With blue highest, the hue is (4 + (0.2 - 0.4) / 0.4) / 6 =
    // 0.583, and 0.583 times 239 gives 139.
    QTest::newRow("steel blue") << RgbColor(51, 102, 153) << THslScaled{139, 120, 96};
    QTest::newRow("grey") << RgbColor(128, 128, 128) << THslScaled{0, 0, 120};
    QTest::newRow("red") << RgbColor(255, 0, 0) << THslScaled{0, 240, 120};
    // Hue 2/3 times 239 is 159.3, so 159 rather than 160.
    QTest::newRow("blue") << RgbColor(0, 0, 255) << THslScaled{159, 240, 120};
    QTest::newRow("magenta, hue from below zero")
        << RgbColor(255, 0, 255) << THslScaled{199, 240, 120};
    // With L at most one half, S = (max - min) / (max + min): 0.502 / 0.502 = 1 gives 240, and L =
    // 0.251 gives 60.
    QTest::newRow("dark, first saturation formula")
        << RgbColor(128, 0, 0) << THslScaled{0, 240, 60};
    // With L over one half, S = (max - min) / (2 - max - min): 0.498 / 0.498 = 1 gives 240, and L
    // = 0.751 gives 180.
    QTest::newRow("light, second saturation formula")
        << RgbColor(255, 128, 128) << THslScaled{0, 240, 180};
    QTest::newRow("white") << RgbColor(255, 255, 255) << THslScaled{0, 0, 240};
    QTest::newRow("black") << RgbColor(0, 0, 0) << THslScaled{0, 0, 0};
}

void TestColorUtils::colorToHslScaled()
{
    QFETCH(TColor, color);
    QFETCH(THslScaled, hsl);
    const THslScaled actual = ColorToHslScaled(color);
    QCOMPARE(actual.H, hsl.H);
    QCOMPARE(actual.S, hsl.S);
    QCOMPARE(actual.L, hsl.L);
}

void TestColorUtils::hslScaledToColor_data()
{
    QTest::addColumn<THslScaled>("hsl");
    QTest::addColumn<TColor>("color");
    // A hue scaled by 239 does not come back exactly.
    QTest::newRow("green") << THslScaled{80, 240, 120} << RgbColor(0, 255, 2);
    QTest::newRow("steel blue") << THslScaled{139, 120, 96} << RgbColor(51, 103, 153);
    QTest::newRow("grey, 127.5 to even") << THslScaled{0, 0, 120} << RgbColor(128, 128, 128);
    // This is the same hue and saturation as steel blue with L lowered from 96 to 56; darkenColor
    // expects this colour for an amount of 50.
    QTest::newRow("darkened steel blue") << THslScaled{139, 120, 56} << RgbColor(30, 60, 89);
    QTest::newRow("red") << THslScaled{0, 240, 120} << RgbColor(255, 0, 0);
    QTest::newRow("dark red, first m2 formula") << THslScaled{0, 240, 60} << RgbColor(128, 0, 0);
    QTest::newRow("pink, second m2 formula") << THslScaled{0, 240, 180} << RgbColor(255, 128, 128);
    QTest::newRow("white") << THslScaled{0, 0, 240} << RgbColor(255, 255, 255);
}

void TestColorUtils::hslScaledToColor()
{
    QFETCH(THslScaled, hsl);
    QFETCH(TColor, color);
    QCOMPARE(HslScaledToColor(hsl.H, hsl.S, hsl.L), color);
}

void TestColorUtils::colorToHslKeepsHueInsideTheCircle()
{
    // Red at the top with more blue than green gives a negative raw hue.
    const THsl hsl = ColorToHsl(RgbColor(255, 0, 51));
    // With red highest the raw hue is (0 - 0.2) / 1 / 6 = -0.033, and adding 1 gives 0.967.
    QVERIFY(hsl.H > 0.9 && hsl.H < 1);
    QCOMPARE(hsl.S, 1.0);
    QCOMPARE(hsl.L, 0.5);
}

void TestColorUtils::hslToColorWrapsChannelHuesOnce()
{
    // Hue 1 is red again: the red channel's hue 4/3 wraps to 1/3 and the
    // blue channel's 2/3 needs no wrap.
    QCOMPARE(HslToColor(1, 1, 0.5), RgbColor(255, 0, 0));
    QCOMPARE(HslToColor(0, 1, 0.5), RgbColor(255, 0, 0));
}

void TestColorUtils::darkenColor_data()
{
    QTest::addColumn<TColor>("base");
    QTest::addColumn<TColor>("fallback");
    QTest::addColumn<int>("amount");
    QTest::addColumn<TColor>("result");
    const TColor maroon = RgbColor(128, 0, 0);
    QTest::newRow("steel blue by 50")
        << RgbColor(51, 102, 153) << maroon << 50 << RgbColor(30, 60, 89);
    // An amount of 0 returns the fallback untouched instead of darkening the base.
    QTest::newRow("amount 0 gives the fallback") << RgbColor(51, 102, 153) << maroon << 0 << maroon;
    // The fallback is returned still flagged as a system colour, not resolved to RGB.
    QTest::newRow("amount 0 keeps a system fallback as it is")
        << RgbColor(51, 102, 153) << SystemColor(TSystemColor::BtnFace) << 0
        << SystemColor(TSystemColor::BtnFace);
    QTest::newRow("black by 10") << RgbColor(0, 0, 0) << maroon << 10 << RgbColor(0, 0, 0);
    QTest::newRow("black by 50") << RgbColor(0, 0, 0) << maroon << 50 << RgbColor(0, 0, 0);
    QTest::newRow("black by 100") << RgbColor(0, 0, 0) << maroon << 100 << RgbColor(0, 0, 0);
    // The rows fit a lightness change of 10 minus the amount: 10 leaves grey as it is, 50 takes
    // steel blue from 96 to 56, and 1 lifts 238 to 247.
    QTest::newRow("amount 10 keeps the lightness")
        << RgbColor(128, 128, 128) << maroon << 10 << RgbColor(128, 128, 128);
    // Grey 32 has L 30, and 30 - 90 would go below 0, so it stops at black.
    QTest::newRow("lightness stops at 0")
        << RgbColor(32, 32, 32) << maroon << 100 << RgbColor(0, 0, 0);
}

void TestColorUtils::darkenColor()
{
    QFETCH(TColor, base);
    QFETCH(TColor, fallback);
    QFETCH(int, amount);
    QFETCH(TColor, result);
    QCOMPARE(DarkenColor(base, fallback, TAdvColors(amount)), result);
}

void TestColorUtils::darkenColorOfLightBaseStaysInsideEachByte()
{
    // L 238 lifted to 247 asks for green and blue of about 270.
    QCOMPARE(ColorToHslScaled(RgbColor(255, 250, 250)).L, 238);
    // Channels that would pass 255 are held at 255.
    QCOMPARE(DarkenColor(RgbColor(255, 250, 250), 0, 1), RgbColor(255, 255, 255));
    QCOMPARE(DarkenColor(RgbColor(255, 255, 255), 0, 5), RgbColor(255, 255, 255));
}

void TestColorUtils::darkenColorResolvesSystemColorFirst()
{
    QPalette palette;
    // A system colour base is first resolved through the palette, so BtnFace set to steel blue
    // darkens the same way a plain steel blue does.
    palette.setColor(QPalette::Button, QColor(51, 102, 153));
    QApplication::setPalette(palette);
    QCOMPARE(DarkenColor(SystemColor(TSystemColor::BtnFace), 0, 50), RgbColor(30, 60, 89));
}

void TestColorUtils::systemColorResolvesThroughPalette_data()
{
    QTest::addColumn<TSystemColor>("index");
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    // The group and role read for each system colour; only that one entry is set to the test
    // colour, so a match shows which entry was used.
    QTest::newRow("2 active caption")
        << TSystemColor::ActiveCaption << QPalette::Active << QPalette::Highlight;
    QTest::newRow("5 window") << TSystemColor::Window << QPalette::Active << QPalette::Base;
    QTest::newRow("15 button face")
        << TSystemColor::BtnFace << QPalette::Active << QPalette::Button;
    QTest::newRow("17 grey text") << TSystemColor::GrayText << QPalette::Disabled << QPalette::Text;
    QTest::newRow("3 inactive caption")
        << TSystemColor::InactiveCaption << QPalette::Inactive << QPalette::Highlight;
}

void TestColorUtils::systemColorResolvesThroughPalette()
{
    QFETCH(TSystemColor, index);
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    QPalette palette;
    palette.setColor(group, role, QColor(12, 34, 56));
    QApplication::setPalette(palette);
    QCOMPARE(ColorToRGB(SystemColor(index)), RgbColor(12, 34, 56));
    QCOMPARE(ToQColor(SystemColor(index)), QColor(12, 34, 56));
}

void TestColorUtils::unknownSystemColorIsBlack_data()
{
    QTest::addColumn<TColor>("color");
    // Flagged indexes without a palette entry, whether between the named ones or past them,
    // resolve to black.
    QTest::newRow("25, between the named ones") << (kSystemColorFlag | 25);
    QTest::newRow("31, past the last") << (kSystemColorFlag | 31);
    QTest::newRow("255") << (kSystemColorFlag | 255);
}

void TestColorUtils::unknownSystemColorIsBlack()
{
    QFETCH(TColor, color);
    QCOMPARE(ColorToRGB(color), RgbColor(0, 0, 0));
}

void TestColorUtils::plainColorIsItsOwnRgb()
{
    // A plain TColor keeps red in the lowest byte: 0x33 is 51 red, 0x66 is 102 green and 0x99 is
    // 153 blue.
    QCOMPARE(ColorToRGB(0x00996633), RgbColor(51, 102, 153));
    QCOMPARE(ToQColor(0x00996633), QColor(51, 102, 153));
    QCOMPARE(FromQColor(QColor(51, 102, 153)), TColor(0x00996633));
}

// QTEST_MAIN creates a QApplication, whose palette the system colour tests change.
QTEST_MAIN(TestColorUtils)
#include "tst_ColorUtils.moc"
