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
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QClipboard>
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
    void refusedOrEmptiedNameIsTold_data();
    void refusedOrEmptiedNameIsTold();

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

void CollectionNameEditingTest::refusedOrEmptiedNameIsTold_data()
{
    // The entry double-clicked, how its selected name is replaced ("clear
    // button", "backspace", "keys" typed, "paste"), what the field then holds, the
    // characters the tip names (none: no tip; "length": the 64 limit) and
    // the name after one Return. Each case goes on from the names the
    // cases before it left.
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("kept");
    const QString longName(64, QLatin1Char('k'));
    QTest::newRow("emptied by the clear button: Return keeps the name")
        << "Loft" << "clear button" << QString() << QString() << QString() << "Loft";
    QTest::newRow("emptied with Backspace") << "Cellar" << "backspace" << QString() << QString() << QString() << "Cellar";
    QTest::newRow("only blanks") << "Cellar" << "keys" << "   " << "   " << QString() << "Cellar";
    QTest::newRow("an accented letter is refused and named")
        << "Cellar" << "keys" << QString::fromUtf8("Café") << "Caf" << QString::fromUtf8("é") << "Caf";
    QTest::newRow("an umlaut is refused and named")
        << "Caf" << "keys" << QString::fromUtf8("Übung") << "bung" << QString::fromUtf8("Ü") << "bung";
    QTest::newRow("the 65th character is refused") << "bung" << "keys" << QString(70, QLatin1Char('k')) << longName
                                                   << "length" << longName;
    QTest::newRow("a pasted name with a refused letter")
        << "Loft" << "paste" << QString::fromUtf8("Straße 5") << "Loft" << QString::fromUtf8("ß") << "Loft";
}

void CollectionNameEditingTest::refusedOrEmptiedNameIsTold()
{
    QFETCH(QString, oldName);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, field);
    QFETCH(QString, refused);
    QFETCH(QString, kept);

    TesselControl::CToolTip::hideTipImmediately();
    QListView *view = list();
    const QModelIndex entry = entryOf(oldName);
    QVERIFY2(entry.isValid(), qPrintable(entryTexts().join('|')));
    const QPoint at = view->visualRect(entry).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()))));
    QTRY_COMPARE(editor->selectedText(), oldName);

    if (how == QLatin1String("clear button")) {
        QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("ClearButton")), Qt::LeftButton);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else if (how == QLatin1String("backspace")) {
        QTest::keyClick(editor, Qt::Key_Backspace);
    } else {
        // Letters beyond ASCII come as a keyboard layout sends them: a key
        // press with the letter as its text.
        for (const QChar letter : input) {
            if (letter.unicode() < 128)
                QTest::keyClick(editor, letter.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
    }
    QCOMPARE(editor->text(), field);
    // What the rule refuses is told beside the field, in words.
    if (refused.isEmpty()) {
        QCOMPARE(TesselControl::CToolTip::lastText(), QString());
    } else {
        const QString expected = refused == QLatin1String("length")
                                     ? QStringLiteral("A name has at most 64 characters.")
                                     : QStringLiteral("Not accepted in a name: %1.").arg(refused);
        QVERIFY2(TesselControl::CToolTip::lastText().startsWith(expected),
                 qPrintable(TesselControl::CToolTip::lastText()));
        const QRect field(editor->mapToGlobal(QPoint(0, 0)), editor->size());
        const QPoint tip = TesselControl::CToolTip::lastPos();
        QVERIFY2(tip.x() >= field.left() - 8 && tip.x() <= field.right() && tip.y() >= field.top()
                     && tip.y() <= field.bottom() + field.height(),
                 qPrintable(QStringLiteral("tip at %1,%2").arg(tip.x()).arg(tip.y())));
    }
    // One Return ends the edit: an emptied name keeps the old one.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!view->indexWidget(view->currentIndex()));
    QVERIFY2(entryOf(kept).isValid(), qPrintable(entryTexts().join('|')));
    QVERIFY(m_library.collections->findCollection(CollectionManager::CustomKind, kept.toStdString()));
    if (kept != oldName)
        QVERIFY(!m_library.collections->findCollection(CollectionManager::CustomKind, oldName.toStdString()));
    QCOMPARE(collectionNamePart(view->currentIndex().data().toString()), kept);
    // The tip leaves with the editor it spoke of.
    QTRY_COMPARE(TesselControl::CToolTip::lastText(), QString());
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        CollectionNameEditingTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_collection_name_editing.moc"
