// Library pictures the user only looks at: an offline example saved in a
// display mode made with its photo and a camera example without a photo,
// analysed together and switched back and forth in the strip. Neither is
// changed by being shown: Analyse asks only whether to close them, and the
// window closes without a question about unsaved work. Their files keep
// their bytes.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"

#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSqlQuery>
#include <QtTest>

using namespace Ovrana;

namespace {

const QString boilerName = QStringLiteral("Boiler.jpg");
const QString chimneyName = QStringLiteral("Chimney.jpg");

// What a dialog asked: the library's question or the work area's tip.
QString askedText(QDialog *dialog)
{
    if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
        return question->pixmapMsg->isHidden() ? question->pixmapLongMsg->toPlainText() : question->pixmapMsg->text();
    if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
        return tip->contentText();
    return QString::fromLatin1(dialog->metaObject()->className());
}

} // namespace

class FrameViewedPicturesTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameViewedPicturesTest(QString folder)
        : m_session(std::move(folder), QStringLiteral("viewed-pictures-side"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void switchingChangesNothing();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    ThumbnailWidget *strip() const { return m_session.strip(); }
    QComboBox *displayModes() const
    {
        return m_session.window()->toolBar()->findChild<QComboBox *>(QStringLiteral("m_pShowModeCob"));
    }
    IRTakedMaterial *pictureOf(int id) const;
    int cardOf(int id) const;
    QString fileOf(int id) const;

    LibraryAnalysisSession m_session;
};

IRTakedMaterial *FrameViewedPicturesTest::pictureOf(int id) const
{
    const int card = cardOf(id);
    if (card < 0)
        return nullptr;
    return dynamic_cast<IRTakedMaterial *>(
        findMaterialTakedManager()->materialTaked(int(strip()->itemAt(card)->takedId())));
}

int FrameViewedPicturesTest::cardOf(int id) const
{
    for (int card = 0; card < strip()->count(); ++card) {
        const TakedMaterial *picture = findMaterialTakedManager()->materialTaked(int(strip()->itemAt(card)->takedId()));
        if (picture && picture->materialId() == id)
            return card;
    }
    return -1;
}

// The file the library row names.
QString FrameViewedPicturesTest::fileOf(int id) const
{
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

void FrameViewedPicturesTest::initTestCase()
{
    QVERIFY(m_session.start({boilerName, chimneyName}));

    // Boiler saved showing picture in picture.
    const int boiler = m_session.id(boilerName);
    QVERIFY(m_session.openFromLibrary({boiler}));
    IRTakedMaterial *picture = pictureOf(boiler);
    QVERIFY(picture && picture->capability()->hasVisibleImage());
    QVERIFY(analysisTab::chooseDisplayMode(m_session.window()->toolBar(), 3));
    QTRY_COMPARE(picture->getDisplayMode(), 3);
    QVERIFY(picture->isModified());
    QVERIFY(m_session.pressSave());
    QTRY_VERIFY(!picture->isModified());
    QVERIFY(m_session.clear());
}

void FrameViewedPicturesTest::cleanupTestCase()
{
    m_session.stop();
}

void FrameViewedPicturesTest::switchingChangesNothing()
{
    const int boiler = m_session.id(boilerName);
    const int chimney = m_session.id(chimneyName);
    const QString boilerFile = fileOf(boiler);
    const QString chimneyFile = fileOf(chimney);
    const QByteArray boilerBytes = analysisTab::md5Of(boilerFile);
    const QByteArray chimneyBytes = analysisTab::md5Of(chimneyFile);
    QVERIFY(!boilerBytes.isEmpty() && !chimneyBytes.isEmpty());

    QVERIFY(m_session.openFromLibrary({boiler, chimney}));
    // Boiler comes back in a mode made with its photo; Chimney has none.
    const int boilerMode = pictureOf(boiler)->getDisplayMode();
    QVERIFY(boilerMode != 0);
    QVERIFY(!pictureOf(chimney)->capability()->hasVisibleImage());

    // Chimney, Boiler, Chimney again: each time the list shows the mode the
    // canvas shows.
    for (const int id : {chimney, boiler, chimney}) {
        QVERIFY(analysisTab::clickCard(area(), cardOf(id)));
        QTRY_COMPARE(displayModes()->currentData().toInt(), id == boiler ? boilerMode : 0);
    }
    QCOMPARE(pictureOf(boiler)->getDisplayMode(), boilerMode);
    QVERIFY2(!pictureOf(boiler)->isModified(), "Boiler");
    QVERIFY2(!pictureOf(chimney)->isModified(), "Chimney");
    QVERIFY(!m_session.work()->hasModifiedMaterials());

    // Analyse in the library: asked only whether to close them; No.
    QStringList asked;
    m_session.answer = [&asked](QDialog *dialog) {
        asked << askedText(dialog);
        if (auto *question = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog))
            question->GetCancelBtn()->click();
        else
            dialog->reject();
    };
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    MaterialsMgmt *library = m_session.library();
    library->listModel()->setCheckStates(Qt::Checked, {boiler, chimney});
    QTest::mouseClick(library->toolBar()->AnalysisButton, Qt::LeftButton);
    QTRY_COMPARE(asked, QStringList{MaterialsMgmt::tr("AllWorkingSetsWillBejCShfoTA").trimmed()});
    library->listModel()->setCheckStates(Qt::Unchecked, {boiler, chimney});
    QCOMPARE(strip()->count(), 2);

    // The window's close button: it closes, asking nothing.
    asked.clear();
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    auto *close = m_session.frame->findChild<QAbstractButton *>(QStringLiteral("pCloseWinBtn"));
    QVERIFY(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(asked, QStringList());
    QTRY_VERIFY(!m_session.frame->isVisible());

    QCOMPARE(analysisTab::md5Of(boilerFile), boilerBytes);
    QCOMPARE(analysisTab::md5Of(chimneyFile), chimneyBytes);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameViewedPicturesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_viewed_pictures.moc"
