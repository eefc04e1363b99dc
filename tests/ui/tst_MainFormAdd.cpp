#include "mainunit.h"
#include "ui_mainunit.h"

#include "PhotoThumbPanel.h"
#include "ThumbnailMaker.h"
#include "VideoAdder.h"

#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDesktopServices.h"
#include "ScreenContents.h"
#include "StandInEncoder.h"
#include "TestFiles.h"
#include "TestWorkFolder.h"

#include <memory>

// Add through the real window with the stand-in encoder, which hands back a ".jpg" source as
// its frame and hangs on a source named "hang": the list fills in the background.
class TestMainFormAdd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addReturnsBeforeThePicturesAndFillsEveryCell();
    void itemDeletedWhileWaitingGetsNoRun();
    void closingStopsThePictureUnderWay();
    void listAfterDeleteAllShowsTheNewItem();
    void addDialogOpensInTheLastFolder();

private:
    Ui::TMainForm& controls() { return m_form->Controls(); }
    TPhotoThumbPanel& panel() { return *controls().PhotoThumbPanel1; }
    // A one-colour picture that the stand-in passes on as the file's frame.
    QString Frame(const QString& name, const QColor& colour)
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = m_sources + name;
        return picture.save(path, "JPG", 100) ? path : QString();
    }
    static QColor Colour(int i) { return QColor::fromHsv((i * 37) % 360, 255, 220); }
    void Add(const QStringList& files)
    {
        m_desktop->fileAnswers.enqueue(files);
        QTest::mouseClick(controls().pnl1_btnAdd, Qt::LeftButton, {}, QPoint(30, 10));
    }
    int ItemsInState(TItemState state)
    {
        int count = 0;
        for (int i = 0; i < panel().ThumbItems().count(); ++i)
            count += panel().ThumbItems().Items(i).State() == state;
        return count;
    }

    std::unique_ptr<TestWorkFolder> m_workFolder;
    std::unique_ptr<FakeDesktopServices> m_desktop;
    std::unique_ptr<TMainForm> m_form;
    QString m_sources;
};

void TestMainFormAdd::init()
{
    m_workFolder = std::make_unique<TestWorkFolder>();
    m_desktop = std::make_unique<FakeDesktopServices>();
    m_form = std::make_unique<TMainForm>(*m_desktop);
    QVERIFY(ScreenContents::ShowAndExpose(m_form.get()));
    m_sources = m_workFolder->dir.path() + QLatin1String("/My Videos/");
    QVERIFY(QDir().mkpath(m_sources));
}

void TestMainFormAdd::cleanup()
{
    m_form.reset();
    m_desktop.reset();
    m_workFolder.reset();
}

void TestMainFormAdd::addReturnsBeforeThePicturesAndFillsEveryCell()
{
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << Frame(QStringLiteral("clip %1.jpg").arg(i), Colour(i));
    QSignalSpy filled(&m_form->VideoAdder(), &TVideoAdder::ItemFilled);

    Add(files);
    // Back from the click, and so in the event loop again, before any picture came back:
    // every item is there, waiting for its picture, and the last one is selected.
    QCOMPARE(panel().ThumbItems().count(), 20);
    QCOMPARE(ItemsInState(TItemState::MakingPicture), 20);
    QCOMPARE(filled.count(), 0);
    QCOMPARE(panel().SelectedIndex(), 19);
    QVERIFY(controls().pnl1_ScrollBox->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 20, 60000);
    QCOMPARE(filled.count(), 20);
    // Each cell holds its own file's picture.
    for (int i = 0; i < 20; ++i) {
        const TThumbItem& item = panel().ThumbItems().Items(i);
        QCOMPARE(item.FileName(), files[i]);
        const QColor centre = item.Bitmap().pixelColor(item.Bitmap().rect().center());
        QVERIFY2(qAbs(centre.hue() - Colour(i).hue()) < 8, qPrintable(files[i]));
    }
    // One encoder at a time, one run per file.
    QCOMPARE(StandInEncoder::Runs().size(), 20);
    QVERIFY(StandInEncoder::RanOneAfterAnother());
    QCOMPARE(m_desktop->boxes.size(), 0);
    // The last item, selected, is scrolled into view.
    const QRect last = panel().CellRect(19);
    const QScrollArea& box = *controls().pnl1_ScrollBox;
    const int top = box.verticalScrollBar()->value();
    QVERIFY(last.top() + panel().y() >= top);
    QVERIFY(last.bottom() + panel().y() <= top + box.viewport()->height());
}

void TestMainFormAdd::itemDeletedWhileWaitingGetsNoRun()
{
    const QString first = Frame(QStringLiteral("first.jpg"), Qt::red);
    const QString second = Frame(QStringLiteral("second.jpg"), Qt::green);
    const QString third = Frame(QStringLiteral("third.jpg"), Qt::blue);
    Add({first, second, third});
    // The second goes before its turn comes.
    panel().SetSelectedIndex(1);
    QTest::mouseClick(controls().pnl1_btnDelete, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(panel().ThumbItems().count(), 2);

    QTRY_COMPARE_WITH_TIMEOUT(m_form->VideoAdder().Pending(), 0, 30000);
    QCOMPARE(ItemsInState(TItemState::None), 2);
    QStringList made;
    for (const StandInEncoder::Run& run : StandInEncoder::Runs())
        made << run.Arguments.at(run.Arguments.indexOf("-i") + 1);
    QCOMPARE(made, QStringList({first, third}));
}

void TestMainFormAdd::closingStopsThePictureUnderWay()
{
    const QString hanging = m_sources + QLatin1String("hang.avi");
    TestFiles::writeFile(hanging, "never ends");
    Add({hanging, Frame(QStringLiteral("after.jpg"), Qt::red)});
    QTRY_VERIFY_WITH_TIMEOUT(StandInEncoder::ProcessIds().size() >= 2, 30000);
    const QList<qint64> ids = StandInEncoder::ProcessIds();

    m_form->close();
    // Nothing of the run is left, and the file after it was never started.
    for (const qint64 id : ids)
        QVERIFY2(!StandInEncoder::IsAlive(id), qPrintable(QString::number(id)));
    QCOMPARE(StandInEncoder::Runs().size(), 1);
    QCOMPARE(m_form->VideoAdder().Pending(), 0);
}

void TestMainFormAdd::listAfterDeleteAllShowsTheNewItem()
{
    QStringList files;
    for (int i = 0; i < 15; ++i)
        files << Frame(QStringLiteral("clip %1.jpg").arg(i), Colour(i));
    Add(files);
    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 15, 60000);
    QScrollBar& bar = *controls().pnl1_ScrollBox->verticalScrollBar();
    bar.setValue(bar.maximum());
    QVERIFY(bar.value() > 0);

    QTest::mouseClick(controls().pnl1_btnDelAll, Qt::LeftButton, {}, QPoint(30, 10));
    Add({Frame(QStringLiteral("alone.jpg"), Qt::blue)});
    QTRY_COMPARE_WITH_TIMEOUT(ItemsInState(TItemState::None), 1, 30000);
    QCOMPARE(bar.value(), 0);
    QCOMPARE(panel().SelectedIndex(), 0);

    // On screen: the scroll box's view shows the item's blue picture in the first cell.
    const QImage view = ScreenContents::Shown(controls().pnl1_ScrollBox->viewport());
    const QPoint centre =
        panel().mapTo(controls().pnl1_ScrollBox->viewport(), panel().CellRect(0).center());
    QVERIFY2(view.rect().contains(centre), "the cell is outside the view");
    const QColor shown = view.pixelColor(centre);
    QVERIFY2(shown.blue() > 200 && shown.red() < 60 && shown.green() < 60,
             qPrintable(shown.name()));
}

void TestMainFormAdd::addDialogOpensInTheLastFolder()
{
    const QString other = m_workFolder->dir.path() + QLatin1String("/Other Folder");
    QVERIFY(QDir().mkpath(other));
    Add({Frame(QStringLiteral("a.jpg"), Qt::red)});
    m_sources = other + QLatin1Char('/');
    Add({Frame(QStringLiteral("b.jpg"), Qt::red)});
    Add({});
    QCOMPARE(m_desktop->fileDialogFolders.size(), 3);
    QCOMPARE(m_desktop->fileDialogFolders.at(1), m_workFolder->dir.path() + "/My Videos");
    QCOMPARE(m_desktop->fileDialogFolders.at(2), other);
}

QTEST_MAIN(TestMainFormAdd)
#include "tst_MainFormAdd.moc"
