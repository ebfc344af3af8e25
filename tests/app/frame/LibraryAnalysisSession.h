#ifndef TESTS_APP_FRAME_LIBRARYANALYSISSESSION_H
#define TESTS_APP_FRAME_LIBRARYANALYSISSESSION_H

#include "AnalysisTabDriver.h"
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QHash>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// The main window over a library of example copies imported with the
// library's Import button, and the library database read beside the
// program, for tests that analyse library pictures as a user does.
class LibraryAnalysisSession
{
public:
    LibraryAnalysisSession(QString folder, QString connection)
        : m_folder(std::move(folder))
        , m_connection(std::move(connection))
    {
    }

    QString libraryFolder() const { return m_folder + QStringLiteral("/library"); }

    // Imports `examples` into the library folder; the dialogs the window
    // runs go to `answer`, else are rejected. False when a step fails.
    bool start(const QStringList &examples)
    {
        using namespace Ovrana;
        if (!QDir().mkpath(libraryFolder()))
            return failed("the library folder");
        LocationsSetting().setManagePath(libraryFolder());
        if (!reopen())
            return false;
        if (importExampleCopies(library(), m_folder, examples).isEmpty())
            return failed("the copies of the examples");
        if (!QTest::qWaitFor([&] { return library()->listModel()->rowCount() == examples.size(); }, 60000))
            return failed("the import");
        // The rows take their names once the facts of the files are read.
        for (const QString &name : examples) {
            const auto named = [&] {
                QSqlQuery query(database());
                query.prepare(QStringLiteral("SELECT rowid FROM materials WHERE file_name = ?"));
                query.addBindValue(name);
                if (!query.exec() || !query.next())
                    return false;
                m_ids.insert(name, query.value(0).toInt());
                return true;
            };
            if (!QTest::qWaitFor(named, 30000))
                return failed("the library row of an example");
        }
        return true;
    }

    // The main window over the library as an earlier run left it, as at a
    // start of the program.
    bool reopen()
    {
        using namespace Ovrana;
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        side.setDatabaseName(LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
        if (!side.open())
            return failed("the library database");
        frame = analysisTab::startMainFrame(QSize(1400, 900));
        if (!frame || !QTest::qWaitFor([this] { return library() && library()->isInitFinished(); }, 10000))
            return failed("the main window");
        TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
            if (answer)
                answer(dialog);
            else
                dialog->reject();
        });
        frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
        return true;
    }

    // Settings > Preferences of the tab `tab`, `folder` typed as the library
    // folder and confirmed with the mouse; true once the dialog took it and
    // closed.
    bool chooseLibraryFolder(const QString &folder, const QString &tab = QStringLiteral("MATERIAL_MGMT"))
    {
        frame->switchToTab(tab);
        bool typed = false;
        answer = [&](QDialog *dialog) {
            auto *preferences = qobject_cast<Ovrana::PreferencesDialog *>(dialog);
            if (!preferences)
                return dialog->reject();
            preferences->show();
            if (!QTest::qWaitForWindowExposed(preferences))
                return dialog->reject();
            preferences->pPathSelectEidt->clear();
            QTest::keyClicks(preferences->pPathSelectEidt, folder);
            QTest::mouseClick(preferences->GetConfirmBtn(), Qt::LeftButton);
            typed = !preferences->isVisible();
        };
        menus(tab)->getAction<Ovrana::TabWindow::ConfigMenu>(2)->trigger();
        answer = {};
        return typed;
    }

    void stop()
    {
        TesselControl::setSuppressedModalHandler({});
        frame.reset();
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // The window closed and the library's managers gone, then everything
    // made again over what they left, as the program quit and started again.
    bool restart()
    {
        stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Ovrana::findMaterialTakedManager();
        delete Ovrana::findCollectionManager();
        delete Ovrana::findMaterialManager();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return reopen();
    }

    // The library tab shown, no picture open and none ticked; false when the
    // analysis does not let them go.
    bool clear()
    {
        frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
        if (!QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000))
            return false;
        while (strip()->count() > 0)
            strip()->removeItem(strip()->itemAt(0));
        std::vector<int> all;
        for (int id : qAsConst(m_ids))
            all.push_back(id);
        library()->listModel()->setCheckStates(Qt::Unchecked, all);
        return QTest::qWaitFor([this] { return work()->isEmpty(); }, 5000);
    }

    int id(const QString &example) const { return m_ids.value(example); }
    QList<int> ids() const { return m_ids.values(); }
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection); }

    Ovrana::MateTakedAnlyzWidgetMag *window() const { return frame->analysisWindow(); }
    Ovrana::WorkAreaWidget *area() const { return window()->workArea(); }
    Ovrana::ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    Ovrana::TakedCollection *work() const { return Ovrana::findCollectionManager()->getWorkCollection(); }
    Ovrana::MaterialsMgmt *library() const { return frame->findChild<Ovrana::MaterialsMgmt *>(); }
    Ovrana::TabWindow *menus(const QString &tab) const
    {
        return qobject_cast<Ovrana::TabWindow *>(frame->findTabWindow(tab));
    }
    Ovrana::TabWindow *analysisMenus() const { return menus(QStringLiteral("FILE_ANALYSIS")); }
    QString messageText() const { return area()->messageTip() ? area()->messageTip()->msgText() : QString(); }

    // Ticked in the library and sent with the tool bar's Analyse; true once
    // all show in the analysis tab.
    bool openFromLibrary(const std::vector<int> &pictures)
    {
        frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
        library()->listModel()->setCheckStates(Qt::Checked, pictures);
        QSignalSpy ends(work(), &Ovrana::TakedCollection::signalMaterialsBatchParseEnd);
        QTest::mouseClick(library()->toolBar()->AnalysisButton, Qt::LeftButton);
        if (!QTest::qWaitFor([&ends] { return ends.count() == 1; }, 30000))
            return false;
        library()->listModel()->setCheckStates(Qt::Unchecked, pictures);
        Ovrana::DiagramScene *scene = area()->workWidget()->infraredDiagram()->scene();
        return QTest::qWaitFor(
            [&] {
                return analysisTab::currentPicture(area()) && scene->pictureItem()
                       && strip()->count() == int(pictures.size());
            },
            30000);
    }

    // A rule drawn with the mouse at fractions of the picture.
    bool draw(int workMode, const QList<QPointF> &at)
    {
        QList<QPoint> points;
        for (const QPointF &point : at)
            points << analysisTab::pictureAt(area(), point.x(), point.y());
        return analysisTab::drawRule(area(), window()->toolBar(), workMode, points);
    }

    // Ctrl+S pressed in the main window.
    bool pressSave() { return analysisTab::pressSave(frame.get()); }

    std::unique_ptr<Ovrana::EditorMainFrame> frame;
    // Answers the dialogs the window runs; set by the test.
    std::function<void(QDialog *)> answer;

private:
    static bool failed(const char *step)
    {
        qWarning("Library session: %s failed.", step);
        return false;
    }

    QString m_folder;
    QString m_connection;
    QHash<QString, int> m_ids;
};

// The rules the file holds; -1 when it is no radiometric picture.
inline int rulesInFile(const QString &path)
{
    const Ovrana::ParsedPictureRecord parsed =
        Ovrana::MaterialParseFactory().parseTakedMaterialRecord(path.toStdString());
    if (parsed.camera)
        return int(parsed.camera->rules.size());
    return parsed.offline ? int(parsed.offline->rules.size()) : -1;
}

// The notice of a save that wrote `path`.
inline QString savedTo(const QString &path)
{
    return Ovrana::WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path));
}

#endif // TESTS_APP_FRAME_LIBRARYANALYSISSESSION_H
