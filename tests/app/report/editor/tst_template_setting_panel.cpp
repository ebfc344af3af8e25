// The template setting panel: its form, the preview of the whole page, the
// replace button per page kind, and the popover that preselects the page's
// template and reports the template clicked.
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/ReportTemplateSettingWidget.h"
#include "app/report/model/AppendixPageItemObj.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "platform/tesselcontrol/CListView.h"
#include "platform/tesselcontrol/CPopoverDialog.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace Ovrana;
using namespace TesselControl;

// Lets a QVariant carry the item pointer, so that the argument recorded by the signal spy can be
// read back with value<QStandardItem *>(). It has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(QStandardItem *)

namespace {

// Goes through the same builtinTitle() lookup for model rows and for expectations, so both sides
// agree whatever text the lookup returns.
QString defaultTitle()
{
    return ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadioAndCommon"));
}

// The caller owns the page. Only "content" uses templateName; an unknown kind, including the empty
// string of the "no page" rows, gives null, which the tests pass on to setCurrentPage().
std::unique_ptr<ReportPageItemObj> makePage(const QString &kind, const QString &templateName = QString())
{
    if (kind == QLatin1String("cover"))
        return std::make_unique<CoverPageItemObj>();
    if (kind == QLatin1String("summary"))
        return std::make_unique<SummaryPageItemObj>();
    if (kind == QLatin1String("appendix"))
        return std::make_unique<AppendixPageItemObj>();
    if (kind == QLatin1String("content")) {
        auto page = std::make_unique<ContentPageItemObj>();
        page->setTemplateName(templateName);
        return page;
    }
    return nullptr;
}

// What one popover run showed, read inside the modal seam.
struct PopoverRun
{
    // Stays 0 when the click opened no popover; the other fields then keep their defaults and mean
    // nothing.
    int runs = 0;
    QSize size;
    // The side the popover was asked for, not where it landed; -1 means that none was recorded.
    int direction = -1;
    bool appModal = false;
    // Titles selected before any click, so this is the preselection alone.
    QStringList selected;
};

} // namespace

class TestTemplateSettingPanel : public QObject
{
    Q_OBJECT

private slots:
    // Registers the type at run time under the spelling "QStandardItem*", before the first test
    // creates a spy.
    void initTestCase() { qRegisterMetaType<QStandardItem *>("QStandardItem*"); }
    // QtTest calls this after each test function and each data row, including failed ones. The
    // handlers capture locals of the test by reference, so they must not outlive it, and a
    // leftover log entry would break the modalLog().isEmpty() check of a later row.
    void cleanup()
    {
        setSuppressedModalHandler({});
        clearModalLog();
    }

    void form();
    void previewShowsTheWholePage();
    void replaceEnabledPerPage_data();
    void replaceEnabledPerPage();
    void preselection_data();
    void preselection();
    void clickReportsTheTemplate();
    void popoverStaysOnScreen();

private:
    // Runs the popover through the seam, recording what it showed and
    // clicking the row titled `click` when given.
    PopoverRun runPopover(ReportTemplateSettingWidget &panel, const QString &click = QString());
};

PopoverRun TestTemplateSettingPanel::runPopover(ReportTemplateSettingWidget &panel, const QString &click)
{
    PopoverRun run;
    // The handler takes the place of the blocking dialog run. It holds references to run and
    // click, so after runPopover() returns it must be replaced or cleared before a button opens a
    // popover again.
    setSuppressedModalHandler([&run, &click](QDialog *shown) {
        ++run.runs;
        auto *popover = qobject_cast<CPopoverDialog *>(shown);
        // Inside a lambda a failed QVERIFY or QCOMPARE leaves only the lambda. The test is marked
        // as failed, but runPopover() still returns, with the fields read so far.
        QVERIFY(popover);
        run.size = popover->size();
        run.direction = popover->popoverDirection();
        run.appModal = popover->windowModality() == Qt::ApplicationModal;
        auto *list = popover->findChild<CListView *>();
        QVERIFY(list);
        QCOMPARE(list->viewMode(), QListView::IconMode);
        // Must come before the simulated click, which would change the selection.
        for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
            run.selected << index.data().toString();
        if (click.isEmpty())
            return;
        // Everything above can be read from an unshown dialog, but a mouse click needs an exposed
        // window with its rows laid out.
        popover->show();
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        auto *model = qobject_cast<QStandardItemModel *>(list->model());
        // findItems() matches the whole title and its case. The title must be in the model, since
        // first() on an empty result is not allowed.
        const QModelIndex target = model->findItems(click).first()->index();
        // A row scrolled out of sight has its centre outside the viewport, and the click would
        // miss it.
        list->scrollTo(target);
        // The viewport, not the list itself, receives the mouse events, and visualRect() is given
        // in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(target).center());
        popover->close();
    });
    // click() does nothing on a disabled button, so the panel needs a content page or a button
    // enabled by hand. The result is returned straight afterwards, which relies on the handler
    // having run within the click.
    panel.changeTemplateButton()->click();
    return run;
}

void TestTemplateSettingPanel::form()
{
    ReportTemplateSettingWidget panel;
    QCOMPARE(panel.objectName(), QStringLiteral("ReportTemplateSettingWidget"));
    QCOMPARE(panel.size(), QSize(254, 112));
    auto *view = panel.findChild<QGraphicsView *>("graphicsView");
    QVERIFY(view);
    QCOMPARE(view->size(), QSize(56, 70));
    // Equal minimum and maximum sizes mean the preview is fixed and no layout can stretch it.
    QCOMPARE(view->minimumSize(), view->maximumSize());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Each axis has its own factor: 2100 scene units map to 56 pixels (about 0.0267) and 2970 to
    // 70 (about 0.0236), so the page fills the view with a slightly uneven scale.
    QCOMPARE(view->transform().m11(), 56.0 / 2100.0);
    QCOMPARE(view->transform().m22(), 70.0 / 2970.0);
    auto *button = panel.findChild<QPushButton *>("pChangeTemplateBtn");
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(96, 32));
    QCOMPARE(button->text(), QStringLiteral("ReplaceTheTemplateSaRgKRqzxR"));
    QCOMPARE(panel.findChild<QLabel *>("pTitleLabel")->text(), QStringLiteral("ThePageLayoutAWgSQLEvC"));
    auto *pageLabel = panel.findChild<QLabel *>("pPageLabel");
    // The label's text before any page name has been set.
    QCOMPARE(pageLabel->text(), QStringLiteral("TextLabel"));
    panel.setPageName(QStringLiteral("Tank A.2"));
    QCOMPARE(pageLabel->text(), QStringLiteral("Tank A.2"));

    // A name given by the creator stays.
    QWidget host;
    host.setObjectName(QStringLiteral("outer"));
    ReportTemplateSettingWidget named(&host);
    named.setObjectName(QStringLiteral("mine"));
    QCOMPARE(named.objectName(), QStringLiteral("mine"));
}

void TestTemplateSettingPanel::previewShowsTheWholePage()
{
    // The editor's arrangement: its page view and the preview share a scene.
    ReportEditView editView;
    auto *scene = new ReportScene(&editView);
    editView.setReportScene(scene);
    ContentPageItemObj page;
    editView.setPage(&page);
    QCOMPARE(page.geometry(), QRectF(0, 0, 2100, 2970));

    ReportTemplateSettingWidget panel;
    panel.setPreviewScene(scene);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QGraphicsView *view = panel.previewView();
    QCOMPARE(view->scene(), scene);
    // Maps the page through the view's transform and scroll position into viewport pixels, so an
    // offset is caught as well as a wrong scale.
    const QRect shown = view->mapFromScene(page.sceneBoundingRect()).boundingRect();
    QVERIFY2(view->viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(shown.x())
                                                                     .arg(shown.y())
                                                                     .arg(shown.width())
                                                                     .arg(shown.height())));
    // And it fills most of the preview, not a corner of it.
    QVERIFY(shown.width() >= view->viewport()->width() - 6);
    // The containment check above gives the upper bound and this the lower: in a viewport 70
    // pixels high, a page 64 to 70 pixels high passes.
    QVERIFY(shown.height() >= view->viewport()->height() - 6);

    // A scene without a page keeps the A4 scale.
    ReportTemplateSettingWidget empty;
    ReportScene bare;
    empty.setPreviewScene(&bare);
    QCOMPARE(empty.previewView()->transform().m11(), 56.0 / 2100.0);
    // Locals are destroyed in reverse order, so page goes before editView; the view has to let go
    // of it first.
    editView.setPage(nullptr);
}

void TestTemplateSettingPanel::replaceEnabledPerPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("cover") << "cover" << false;
    QTest::newRow("summary") << "summary" << false;
    QTest::newRow("content") << "content" << true;
    QTest::newRow("appendix") << "appendix" << false;
    QTest::newRow("no page") << "" << false;
}

void TestTemplateSettingPanel::replaceEnabledPerPage()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);

    ReportTemplateSettingWidget panel;
    // From enabled and from disabled alike.
    for (bool before : {true, false}) {
        // Starting from both states shows that setCurrentPage() sets the button either way and
        // does not just leave it as it was.
        panel.setReplaceEnabled(before);
        std::unique_ptr<ReportPageItemObj> page = makePage(kind, QStringLiteral("Tank A.2"));
        panel.setCurrentPage(page.get());
        QCOMPARE(panel.changeTemplateButton()->isEnabled(), enabled);
        // Without a page the label must become empty, not keep its initial text.
        QCOMPARE(panel.findChild<QLabel *>("pPageLabel")->text(), page ? page->pageName() : QString());
        // Pins the literal name, because the comparison above would also pass if pageName() and
        // the label were both empty.
        if (page && kind == QLatin1String("content"))
            QCOMPARE(panel.findChild<QLabel *>("pPageLabel")->text(), QStringLiteral("Tank A.2"));
    }
}

// An exact title match wins, otherwise the default is selected, and with neither listed no popover
// opens. "*default" is a marker that the test swaps for defaultTitle(), as the real title comes
// from a lookup.
void TestTemplateSettingPanel::preselection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pageTemplate");
    QTest::addColumn<bool>("defaultListed");
    QTest::addColumn<QString>("selected"); // empty: no popover

    QTest::newRow("page's template") << "content" << "Tank A.2" << true << "Tank A.2";
    QTest::newRow("page's template, default gone") << "content" << "Tank A.2" << false << "Tank A.2";
    QTest::newRow("template deleted") << "content" << "Deleted" << true << "*default";
    QTest::newRow("title differs in case") << "content" << "tank a.2" << true << "*default";
    QTest::newRow("cover page current") << "cover" << "" << true << "*default";
    QTest::newRow("no page") << "" << "" << true << "*default";
    QTest::newRow("neither listed") << "content" << "Deleted" << false << "";
}

void TestTemplateSettingPanel::preselection()
{
    QFETCH(QString, kind);
    QFETCH(QString, pageTemplate);
    QFETCH(bool, defaultListed);
    QFETCH(QString, selected);
    if (selected == QLatin1String("*default"))
        selected = defaultTitle();

    QStandardItemModel model;
    // Takes row 0, which no data row expects, so a panel that simply selected the first entry
    // would fail.
    model.appendRow(new QStandardItem(ReportTemplateMgr::builtinTitle(QStringLiteral("LargeCommon"))));
    if (defaultListed)
        model.appendRow(new QStandardItem(defaultTitle()));
    model.appendRow(new QStandardItem(QStringLiteral("Tank A.2")));

    ReportTemplateSettingWidget panel;
    panel.setTemplateModel(&model);
    std::unique_ptr<ReportPageItemObj> page = makePage(kind, pageTemplate);
    panel.setCurrentPage(page.get());
    // The button only opens the popover for a content page; the slot itself
    // may be reached from elsewhere.
    panel.changeTemplateButton()->setEnabled(true);

    // Has to be announced before the click that logs it. QtTest also fails the test if the message
    // never arrives, so this checks the report too.
    if (selected.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, "template not exist!");
    const PopoverRun run = runPopover(panel);
    if (selected.isEmpty()) {
        QCOMPARE(run.runs, 0);
        QVERIFY(modalLog().isEmpty());
        return;
    }
    QCOMPARE(run.runs, 1);
    // Comparing the whole list also rules out a second selected row.
    QCOMPARE(run.selected, QStringList{selected});
    QCOMPARE(run.size, QSize(350, 245));
    QCOMPARE(run.direction, int(CPopoverDialog::RightOf));
    QVERIFY(run.appModal);
}

// The panel at the right edge of a maximised window, as in the report editor:
// the popover asked to the right of the button opens where it can be seen.
void TestTemplateSettingPanel::popoverStaysOnScreen()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(defaultTitle()));
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all the spare width and pushes the panel against the window's right edge.
    row->addStretch(1);
    auto *panel = new ReportTemplateSettingWidget(&window);
    row->addWidget(panel);
    panel->setTemplateModel(&model);
    std::unique_ptr<ReportPageItemObj> page = makePage(QStringLiteral("content"), defaultTitle());
    panel->setCurrentPage(page.get());
    panel->changeTemplateButton()->setEnabled(true);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // Maximising may finish after the window is first exposed, so the edge is polled until it
    // reaches the screen's.
    QTRY_COMPARE(window.frameGeometry().right(), screen.right());

    QRect shown;
    // If the handler never runs, side stays -1 and shown stays empty, and the comparisons below
    // fail.
    int side = -1;
    // Uses its own handler because the final placement is known only once the popover is shown:
    // placedDirection() gives the side it took, while runPopover() records the side requested.
    setSuppressedModalHandler([&](QDialog *dialog) {
        auto *popover = qobject_cast<CPopoverDialog *>(dialog);
        QVERIFY(popover);
        popover->show();
        QVERIFY(QTest::qWaitForWindowExposed(popover));
        shown = popover->frameGeometry();
        side = popover->placedDirection();
        popover->close();
    });
    QTest::mouseClick(panel->changeTemplateButton(), Qt::LeftButton);

    // Converted to global coordinates, the system in which the popover's frameGeometry() is given.
    const QRect button(panel->changeTemplateButton()->mapToGlobal(QPoint(0, 0)),
                       panel->changeTemplateButton()->size());
    QCOMPARE(shown.size(), QSize(350, 245));
    QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 on %3x%4").arg(shown.x()).arg(shown.y())
                                                    .arg(screen.width()).arg(screen.height())));
    // On the button's left, beside it rather than over it.
    QCOMPARE(side, int(CPopoverDialog::LeftOf));
    QVERIFY(!shown.intersects(button));
}

void TestTemplateSettingPanel::clickReportsTheTemplate()
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(defaultTitle()));
    model.appendRow(new QStandardItem(QStringLiteral("Tank A.2")));
    auto page = std::make_unique<ContentPageItemObj>();
    // The page starts on the default, so the row clicked later differs from the preselected one.
    page->setTemplateName(defaultTitle());

    ReportTemplateSettingWidget panel;
    panel.setTemplateModel(&model);
    panel.setCurrentPage(page.get());
    QSignalSpy picked(&panel, &ReportTemplateSettingWidget::signalReportTemplateSelected);

    const PopoverRun run = runPopover(panel, QStringLiteral("Tank A.2"));
    QCOMPARE(run.runs, 1);
    // Exactly one signal: preselecting a row while opening must not count as a pick.
    QCOMPARE(picked.count(), 1);
    // Compares pointers, so the signal must carry the model's own item in row 1, not a copy with
    // the same title.
    QCOMPARE(picked.first().first().value<QStandardItem *>(), model.item(1));

    // Without a model nothing is listed, so nothing is shown.
    ReportTemplateSettingWidget bare;
    bare.setCurrentPage(page.get());
    QTest::ignoreMessage(QtCriticalMsg, "template not exist!");
    QCOMPARE(runPopover(bare).runs, 0);

    // An index of another model is no template of this one.
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("Stranger")));
    // Row 0, column 0 also exists in the panel's own model, so a lookup by position alone would
    // wrongly report the default template. The count must stay at 1.
    panel.onReportTemplateSelected(other.index(0, 0));
    QCOMPARE(picked.count(), 1);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestTemplateSettingPanel)
#include "tst_template_setting_panel.moc"
