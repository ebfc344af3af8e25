// Naming a user collection in the collection column of the real main
// window, typed the way a user types it: the name to replace is selected
// when the editor opens, one Return takes the typed name, and the old label
// does not show beside the editor meanwhile.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"
#include "../../frame/FrameTestApp.h"
#include "LibraryFrame.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

class CollectionNameEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void typedNameTakesOneReturn_data();
    void typedNameTakesOneReturn();

private:
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    MgmtTabPreview *column() const { return tab()->collectionColumn(); }
    QListView *list() const { return column()->findChild<QListView *>(QStringLiteral("listView")); }
    QModelIndex entryOf(const QString &name) const;
    QStringList entryTexts() const;

    LibraryModelFixture m_library;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void CollectionNameEditingTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    // No user collection yet: the column shows its hint in their place.
    QCOMPARE(m_library.load({PictureSpec(QStringLiteral("P0.jpg"), localTime(2024, 3, 10))}).size(), std::size_t(1));
    LocationsSetting().setManagePath(m_library.files.folder());
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);

    m_frame = startLibraryFrame();
    QVERIFY(m_frame);
    // The look the program starts with: the editor's own frame and ground.
    TServer::instance()->loadStyle(qEnvironmentVariable("KORVESSA_BIN_DIR"));
    LibraryFixture::settle();
}

void CollectionNameEditingTest::cleanup()
{
    TesselControl::setSuppressedMenuHandler({});
    // A case that failed leaves no editor open for the next.
    if (QWidget *editor = list()->indexWidget(list()->currentIndex()))
        QTest::keyClick(editor, Qt::Key_Escape);
}

void CollectionNameEditingTest::cleanupTestCase()
{
    m_frame.reset();
    qApp->setStyleSheet(QString());
}

QModelIndex CollectionNameEditingTest::entryOf(const QString &name) const
{
    const QAbstractItemModel *model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex entry = model->index(row, 0);
        if (collectionNamePart(entry.data().toString()) == name)
            return entry;
    }
    return QModelIndex();
}

QStringList CollectionNameEditingTest::entryTexts() const
{
    QStringList texts;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        texts << list()->model()->index(row, 0).data().toString();
    return texts;
}

void CollectionNameEditingTest::typedNameTakesOneReturn_data()
{
    // How the editor is opened: "+", "double click" or "menu" (the entry's
    // own menu, Rename); the name it opens with and the name typed. Each
    // case renames what the cases before it named.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the first collection from +, the hint gives way") << "+" << QString() << "Boiler room";
    QTest::newRow("another one from +") << "+" << QString() << "Attic";
    QTest::newRow("a double-clicked collection") << "double click" << "Boiler room" << "Cellar";
    QTest::newRow("Rename in the collection's menu") << "menu" << "Attic" << "Loft";
}

void CollectionNameEditingTest::typedNameTakesOneReturn()
{
    QFETCH(QString, way);
    QFETCH(QString, oldName);
    QFETCH(QString, typed);

    QListView *view = list();
    if (way == QLatin1String("+")) {
        oldName = QCoreApplication::translate("Ovrana::MgmtTabPreview", "NewMaterialSetirHjqXDPRK");
        QTest::mouseClick(column()->findChild<QWidget *>(QStringLiteral("AddButton")), Qt::LeftButton);
    } else {
        const QModelIndex entry = entryOf(oldName);
        QVERIFY(entry.isValid());
        const QPoint at = view->visualRect(entry).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (way == QLatin1String("double click")) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            const QString rename = tab()->fileAction(MaterialsMgmt::RenameAction)->text();
            TesselControl::setSuppressedMenuHandler([&rename](QMenu *menu) -> QAction * {
                for (QAction *entry : menu->actions()) {
                    if (entry->text() == rename)
                        return entry;
                }
                return nullptr;
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &click);
        }
    }
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()))));
    // The tab shows the chosen collection and the list lays itself out again.
    QTest::qWait(300);
    QCOMPARE(editor->text(), oldName);
    QCOMPARE(editor->selectedText(), oldName);

    // Between the icon and the editor the old label does not peep out.
    const QRect cell = view->visualRect(view->currentIndex());
    const QRect strip(editor->x() - 14, cell.top() + 4, 13, cell.height() - 8);
    QVERIFY(strip.left() > cell.left() + 28);
    const QImage face = view->viewport()->grab().toImage();
    const QColor ground = face.pixelColor(strip.topLeft());
    int differing = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const QColor pixel = face.pixelColor(x, y);
            if (qAbs(pixel.red() - ground.red()) + qAbs(pixel.green() - ground.green())
                    + qAbs(pixel.blue() - ground.blue())
                > 24)
                ++differing;
        }
    }
    QCOMPARE(differing, 0);

    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!view->indexWidget(view->currentIndex()));
    QVERIFY2(entryTexts().contains(typed + QStringLiteral(" (0/256)")), qPrintable(entryTexts().join('|')));
    QVERIFY(!entryOf(oldName).isValid());
    QVERIFY(m_library.collections->findCollection(CollectionManager::CustomKind, typed.toStdString()));
    QVERIFY(!m_library.collections->findCollection(CollectionManager::CustomKind, oldName.toStdString()));
    // The entry chosen is the one just named.
    Collection *current = column()->currentCollection();
    QVERIFY(current);
    QCOMPARE(QString::fromStdString(current->getName()), typed);
    QCOMPARE(collectionNamePart(view->currentIndex().data().toString()), typed);
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        CollectionNameEditingTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_collection_name_editing.moc"
