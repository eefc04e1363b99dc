#include "mainunit.h"
#include "ui_mainunit.h"

#include <QLabel>
#include <QTest>

#include "FakeDesktopServices.h"
#include "ScreenContents.h"
#include "TestWorkFolder.h"

#include <memory>

// The output page's captions against their fields, on the real window at the screen's own
// density (a second run of this suite has QT_SCALE_FACTOR=2): each caption stands on its
// field's middle line, and its drawn text ends at least 4 pixels before the field.
class TestOutputPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionBesideItsField_data();
    void captionBesideItsField();

private:
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestOutputPageLayout::initTestCase()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
    m_form->tabOutputClick();
    // The run at twice the density must really get it, or it measures the 1x layout again.
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    const qreal expected = scale.isEmpty() ? 1.0 : scale.toDouble();
    QCOMPARE(m_form->devicePixelRatio(), expected);
}

void TestOutputPageLayout::cleanupTestCase()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestOutputPageLayout::captionBesideItsField_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");

    QTest::newRow("Displaying Title") << "Label4"
                                      << "Edit1";
    QTest::newRow("Video Resolution") << "Label5"
                                      << "cmbOutputResolution";
    QTest::newRow("Video Aspect") << "Label6"
                                  << "cmbAspect";
    QTest::newRow("Frame Rate") << "Label7"
                                << "cmbFrameRate";
    QTest::newRow("Video Quality") << "Label8"
                                   << "cmbVideoQuality";
    QTest::newRow("Audio Quality") << "Label9"
                                   << "cmbAudioQuality";
    QTest::newRow("Channels") << "Label10"
                              << "cmbChannels";
    QTest::newRow("Sample Rate") << "Label11"
                                 << "cmbSampleRate";
    QTest::newRow("Volume") << "Label12"
                            << "cmbOutputVolume";
}

void TestOutputPageLayout::captionBesideItsField()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    auto* label = m_form->findChild<QLabel*>(caption);
    auto* input = m_form->findChild<QWidget*>(field);
    QVERIFY(label != nullptr && input != nullptr);
    QCOMPARE(label->parentWidget(), input->parentWidget());
    QCOMPARE(label->buddy(), input);
    const QRect labelBox = label->geometry();
    const QRect fieldBox = input->geometry();

    // The same middle line: twice the middle, so that half pixels count.
    QCOMPARE(2 * labelBox.y() + labelBox.height(), 2 * fieldBox.y() + fieldBox.height());
    QVERIFY2(labelBox.right() < fieldBox.left(), "the caption's box overlaps its field");

    // What the screen got: the caption's ink, in device pixels, on the white ground.
    const QImage shown = ScreenContents::Shown(label);
    QVERIFY(!shown.isNull());
    const qreal ratio = label->devicePixelRatio();
    int inkRight = -1;
    int inkTop = shown.height();
    int inkBottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 160) {
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    QVERIFY2(inkRight >= 0, "no caption on the screen");
    // The whole text is drawn, not cut at the box's edge.
    QVERIFY2(inkRight < shown.width() - 1, "the caption is cut");
    const int gap =
        int(std::floor(fieldBox.left() * ratio)) - (int(labelBox.left() * ratio) + inkRight + 1);
    QVERIFY2(gap >= 4 * ratio,
             qPrintable(QStringLiteral("%1 device pixels before the field").arg(gap)));
    // The ink lies inside the field's height, not below its middle.
    const qreal fieldTop = (fieldBox.top() - labelBox.top()) * ratio;
    const qreal fieldBottom = (fieldBox.bottom() + 1 - labelBox.top()) * ratio;
    QVERIFY(inkTop >= fieldTop && inkBottom < fieldBottom);
    const qreal inkMiddle = (inkTop + inkBottom + 1) / 2.0;
    const qreal fieldMiddle = (fieldTop + fieldBottom) / 2.0;
    QVERIFY2(std::abs(inkMiddle - fieldMiddle) <= 2 * ratio,
             qPrintable(
                 QStringLiteral("ink middle %1, field middle %2").arg(inkMiddle).arg(fieldMiddle)));
}

QTEST_MAIN(TestOutputPageLayout)
#include "tst_OutputPageLayout.moc"
