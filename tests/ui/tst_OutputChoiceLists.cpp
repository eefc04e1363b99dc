#include "ConversionSettings.h"
#include "mainunit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "FakeDesktopServices.h"
#include "TestWorkFolder.h"

#include <memory>

// The output settings lists of the real window hold their texts in the layout file, and the
// values each item gives the encoder in the conversion tables: every item of every list is
// held against its value here, so that neither can change without the other.
namespace {

template <typename Table, typename Text> QStringList TextsOf(const Table& table, Text text)
{
    QStringList texts;
    for (const auto& value : table)
        texts << text(value);
    return texts;
}

QStringList Latin1Texts(const auto& items)
{
    return TextsOf(items, [](const char* item) { return QString::fromLatin1(item); });
}

// The number an item's text starts with.
double LeadingNumber(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('%')).toDouble();
}

} // namespace

class TestOutputChoiceLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyItemGivesItsValue_data();
    void everyItemGivesItsValue();
    void numbersInTheWordsOfTheLists();
    void titleFieldTakesTheLongestTitle();

private:
    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
};

void TestOutputChoiceLists::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
}

void TestOutputChoiceLists::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestOutputChoiceLists::everyItemGivesItsValue_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("defaultIndex");

    QTest::newRow("resolution")
        << "cmbOutputResolution"
        << TextsOf(ResolutionTable,
                   [](TFrameSize size) {
                       return QStringLiteral("%1 x %2").arg(size.Width).arg(size.Height);
                   })
        << kDefaultResolutionIndex;
    QTest::newRow("aspect") << "cmbAspect" << Latin1Texts(AspectItems) << kDefaultAspectIndex;
    QTest::newRow("frame rate") << "cmbFrameRate" << Latin1Texts(FrameRateItems)
                                << kDefaultFrameRateIndex;
    QTest::newRow("video bit rate")
        << "cmbVideoQuality"
        << TextsOf(VideoBitRateTable, [](int kbit) { return QStringLiteral("%1 kbps").arg(kbit); })
        << kDefaultVideoBitRateIndex;
    // The numbers below 100 are padded to the width of three digits.
    QTest::newRow("audio bit rate")
        << "cmbAudioQuality"
        << TextsOf(AudioBitRateTable,
                   [](int kbit) { return QStringLiteral("%1 kbps").arg(kbit, -3); })
        << kDefaultAudioBitRateIndex;
    QTest::newRow("sample rate") << "cmbSampleRate" << TextsOf(SampleRateTable, [](int hertz) {
        return hertz == kSameAsInputSampleRate ? QStringLiteral("Same as Input")
                                               : QStringLiteral("%1 HZ").arg(hertz);
    }) << kDefaultSampleRateIndex;
    QTest::newRow("channels") << "cmbChannels" << Latin1Texts(ChannelItems)
                              << kDefaultChannelsIndex;
    QTest::newRow("volume") << "cmbOutputVolume" << Latin1Texts(VolumeItems) << kDefaultVolumeIndex;
}

void TestOutputChoiceLists::everyItemGivesItsValue()
{
    QFETCH(QString, list);
    QFETCH(QStringList, texts);
    QFETCH(int, defaultIndex);

    auto* combo = m_form->findChild<QComboBox*>(list);
    QVERIFY(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, texts);
    QCOMPARE(combo->currentIndex(), defaultIndex);
}

// The lists whose texts the conversion tables keep as words: what their numbers say is
// what the item gives.
void TestOutputChoiceLists::numbersInTheWordsOfTheLists()
{
    for (std::size_t i = 0; i < FrameRateItems.size(); ++i)
        QCOMPARE(LeadingNumber(QString::fromLatin1(FrameRateItems[i])), double(FrameRateTable[i]));
    // The volume in percent is (index + 1) * 50.
    for (std::size_t i = 0; i < VolumeItems.size(); ++i)
        QCOMPARE(LeadingNumber(QString::fromLatin1(VolumeItems[i])), double((i + 1) * 50));
    // The channel count is the index plus 1.
    QCOMPARE(Latin1Texts(ChannelItems), (QStringList{"Mono", "Stereo"}));
}

// The window's title field and the command line's --title stop at the same length.
void TestOutputChoiceLists::titleFieldTakesTheLongestTitle()
{
    const auto* title = m_form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QVERIFY(title);
    QCOMPARE(title->maxLength(), kLongestTitle);
}

QTEST_MAIN(TestOutputChoiceLists)
#include "tst_OutputChoiceLists.moc"
