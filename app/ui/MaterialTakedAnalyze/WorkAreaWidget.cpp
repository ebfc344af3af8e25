/*
 * Runs the work area of the analysis tab, where the thumbnail strip picks a picture and the canvas
 * shows it. The constructor builds the two views; init must follow to attach them to the tab and
 * to wire strip, canvas, work collection and library together. From then on changes arrive as
 * signals or callbacks, are matched to a card by its taked id, and leave as signalUpdate or
 * signalReset for the other panels. One popup serves the notices, and a progress overlay
 * accompanies runs over two or more pictures. Unsaved pictures are asked about before the
 * application quits.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/DesktopOpening.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace Ovrana {

namespace {
constexpr int successMessageTime = 6000;
}

WorkAreaWidget::WorkAreaWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
}

WorkAreaWidget::~WorkAreaWidget()
{
    // The strip reports its cards going away while the children are deleted;
    // nothing of this object may answer then.
    disconnect(ui.m_pThumbnailWidget, nullptr, this, nullptr);
    disconnect(ui.m_pWorkWidget, nullptr, this, nullptr);
    // Deleting a null pointer does nothing, so this also holds when no notice is open.
    delete m_pMessageTip.data();
}

void WorkAreaWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WorkAreaWidgetClass"));
    resize(998, 613);

    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setContentsMargins(0, 0, 0, 0);

    ui.m_pThumbnailWidget = new ThumbnailWidget(this);
    ui.m_pThumbnailWidget->setObjectName(QStringLiteral("m_pThumbnailWidget"));
    ui.m_pThumbnailWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Equal least and greatest widths fix the strip at 146 pixels, while its height stays free;
    // placeShowHideButton relies on the strip's width for the button's place.
    ui.m_pThumbnailWidget->setMinimumSize(146, 0);
    ui.m_pThumbnailWidget->setMaximumSize(146, 16777215);
    ui.horizontalLayout->addWidget(ui.m_pThumbnailWidget);

    ui.m_pWorkWidget = new WorkWidget(this);
    ui.m_pWorkWidget->setObjectName(QStringLiteral("m_pWorkWidget"));
    ui.m_pWorkWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The canvas may shrink to nothing; the strip alone sets the least width,
    // so the main window keeps its smallest size.
    ui.m_pWorkWidget->setMinimumSize(1, 1);
    ui.horizontalLayout->addWidget(ui.m_pWorkWidget);

    setWindowTitle(QCoreApplication::translate("WorkAreaWidgetClass", "WorkAreaWidget"));
    // Matches slots to children by object name, so it has to come after the names are set.
    QMetaObject::connectSlotsByName(this);
}

// Needs the work collection to exist: without it the views are set up and the button is placed,
// but no callback, signal or quit handler is attached.
void WorkAreaWidget::init(TabWindow *tabWindow)
{
    ui.m_pWorkWidget->init(tabWindow);
    ui.m_pThumbnailWidget->init(tabWindow);

    // Made before initConnections, which connects its click. It is a child of this widget outside
    // the layout, so it can lie over the canvas edge.
    if (!m_pShowHideBtn) {
        m_pShowHideBtn = new QPushButton(QString(), this);
        m_pShowHideBtn->setObjectName(QStringLiteral("m_pShowHideBtn"));
        m_pShowHideBtn->setCheckable(true);
        m_pShowHideBtn->setChecked(false);
        m_pShowHideBtn->setFixedSize(15, 46);
        m_pShowHideBtn->show();
    }
    ui.horizontalLayout->setAlignment(Qt::AlignLeft);

    // The colour bar starts empty and hidden, as no picture is shown yet.
    if (PseudoColorBarWidget *bar = ui.m_pWorkWidget->pseudoColorBar()) {
        bar->setMaxTemperature(0, 0);
        bar->setMinTemperature(0, 0);
        bar->hide();
    }
    placeShowHideButton();

    CollectionManager *collections = findCollectionManager();
    if (!collections)
        return;
    TakedCollection *collection = collections->getWorkCollection();
    if (!collection) {
        qCritical() << "[FAIL]" << "takedCollection is null.";
        return;
    }

    // The callbacks are stored in objects that may outlive this widget. The guarded pointer turns
    // null when the widget is destroyed, so a late call does nothing instead of touching freed
    // memory.
    QPointer<WorkAreaWidget> self(this);
    collection->setTaskFinishedCallback([self] {
        if (self)
            self->onWorkCollectionCleared();
    });
    collection->setTaskProgressCallback([self](int takedId) {
        if (self)
            self->onMaterialRefreshed(unsigned(takedId));
    });
    if (MaterialManager *library = findMaterialManager()) {
        connect(library, &MaterialManager::signalMaterialFilesMoved, this, &WorkAreaWidget::onLibraryFilesMoved);
        connect(library, &MaterialManager::signalMaterialsDeleting, this, &WorkAreaWidget::onLibraryPicturesDeleting);
    }

    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram()) {
        // The diagram expects a text in any case, so a vanished work area answers with an empty
        // one.
        diagram->setTextProvider([self](QPointF point, MeasureItem *item) {
            return self ? self->pointTemperatureText(point, item) : QString();
        });
        diagram->setCursorPointProvider(&WorkAreaWidget::cursorPoint);
    }

    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        // A work area that is gone answers true, so it cannot hold up quitting.
        frame->addWillQuitHandler([self] { return self ? self->canQuit() : true; });
    }

    initConnections(collection);
}

// Expects a non-null collection and an existing show/hide button; init sees to both.
void WorkAreaWidget::initConnections(TakedCollection *collection)
{
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    WorkWidget *canvas = ui.m_pWorkWidget;
    connect(strip, &ThumbnailWidget::signalItemChanged, this, &WorkAreaWidget::onMaterialChanged);
    connect(strip, &ThumbnailWidget::signalItemRemoved, this, &WorkAreaWidget::onRemoveOneMaterial);
    connect(strip, &ThumbnailWidget::signalWillRemovedItem, this, &WorkAreaWidget::onWillRemovedMaterial);
    connect(strip, &ThumbnailWidget::signalFilesBeDragedIn, this,
            [this](QList<QUrl> &files) { onFilesBeDragIn(files); });
    connect(strip, &ThumbnailWidget::signalSynchThermParam, this, &WorkAreaWidget::onSynchThermParamToAll);
    connect(strip, &ThumbnailWidget::signalSynchImgParam, this, &WorkAreaWidget::onSynchImgParamToAll);
    connect(canvas, &WorkWidget::signalFilesBeDragedInWork, this,
            [this](QList<QUrl> &files) { onFilesBeDragIn(files); });
    connect(canvas, &WorkWidget::signalRuleDeleted, this, &WorkAreaWidget::onRuleDeleted);
    connect(canvas, &WorkWidget::singalRuleInsert, this, &WorkAreaWidget::onRuleInsert);
    connect(canvas, &WorkWidget::signalRulePositionModified, this, &WorkAreaWidget::onRulePostionModified);
    connect(canvas, &WorkWidget::signalRulesSelected, this,
            [this](QList<MeasureItem *> &items) { onRulesSelected(items); });
    connect(canvas, &WorkWidget::signalSettingRule, this, &WorkAreaWidget::onSettingRule);
    connect(canvas, &WorkWidget::signalROISelected, this, &WorkAreaWidget::onROIDeal);
    connect(canvas, &WorkWidget::signalGlobalRuleSetting, this, &WorkAreaWidget::onGlobalRuleSetting);
    // Signal joined to signal: the canvas's mode change is passed on unchanged to whoever listens
    // to the work area.
    connect(canvas, &WorkWidget::signalWorkModeChanged, this, &WorkAreaWidget::signalWorkModeChanged);
    connect(collection, &TakedCollection::signalMaterialParseFinish, this,
            &WorkAreaWidget::onMaterialParseFininshed);
    connect(collection, &TakedCollection::signalMaterialsBatchParseEnd, this,
            &WorkAreaWidget::onMaterialBatchParseEnd);
    // A picture asked for again is shown, not opened a second time.
    connect(collection, &TakedCollection::signalMaterialAlreadyOpen, strip,
            [strip](muint32 takedId) { strip->selectItemOf(int(takedId)); });
    connect(m_pShowHideBtn, &QPushButton::clicked, this, &WorkAreaWidget::onShowHideThumbnail);
}

MaterialTakedManager *WorkAreaWidget::findMaterialTakedManager()
{
    // The namespace has to be spelled out: a bare name would find this member first and call
    // itself without end.
    return Ovrana::findMaterialTakedManager();
}

TakedCollection *WorkAreaWidget::findWorkCollection()
{
    CollectionManager *collections = findCollectionManager();
    return collections ? collections->getWorkCollection() : nullptr;
}

// Gives the picture of the strip's current card if it is of type 2 or 3, otherwise null. The id is
// written before the cast, so callers should go by the returned pointer and not by whether takedId
// changed.
IRTakedMaterial *WorkAreaWidget::currentRadiometricPicture(int *takedId) const
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !ui.m_pThumbnailWidget->currentItem())
        return nullptr;
    const int id = ui.m_pThumbnailWidget->currentTakedId();
    const PictureEntry entry = pictures->materialTakedWithType(id);
    if (!entry.picture || (entry.pictureType != 2 && entry.pictureType != 3))
        return nullptr;
    if (takedId)
        *takedId = id;
    return dynamic_cast<IRTakedMaterial *>(entry.picture);
}

// The first selected item decides when several are selected. With no diagram or no selection the
// answer is 0, the rule the status bar reads for the whole picture.
int WorkAreaWidget::selectedRuleId() const
{
    InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
    if (!diagram)
        return 0;
    const QList<MeasureItem *> selected = diagram->selectedMeasureItems();
    return selected.isEmpty() || !selected.first() ? 0 : selected.first()->ruleId;
}

void WorkAreaWidget::onWorkCollectionCleared()
{
    ui.m_pThumbnailWidget->clear();
    ui.m_pWorkWidget->reset();
    // Sent last, so listeners find the strip and the canvas already emptied.
    emit signalReset();
}

void WorkAreaWidget::onMaterialRefreshed(unsigned takedId)
{
    // A background refresh of a picture that is not on display must not repaint the panels with
    // its values, so other ids are dropped.
    if (ui.m_pThumbnailWidget->currentItem() && int(takedId) == ui.m_pThumbnailWidget->currentTakedId())
        emit signalUpdate(int(takedId), selectedRuleId());
}

void WorkAreaWidget::onLibraryFilesMoved(const std::vector<int> &materialIds)
{
    TakedCollection *work = findWorkCollection();
    MaterialManager *library = findMaterialManager();
    if (!work || !library)
        return;
    for (int materialId : materialIds) {
        const Material *material = library->findMaterial(materialId);
        // One value, -1, covers both a material the library no longer finds and one without an
        // opened picture to follow; either is passed over and the loop goes on.
        const int takedId = material ? work->followLibraryFile(materialId, material->getFileDir()) : -1;
        if (takedId == -1)
            continue;
        // The collection has the new path by now; the cards of that picture are then told, keeping
        // the text they show.
        for (FileListItem *item : ui.m_pThumbnailWidget->items()) {
            if (int(item->takedId()) == takedId)
                item->followPictureFile(item->text());
        }
        // The panels are refreshed too, which has an effect only if the moved picture is the
        // current one.
        onMaterialRefreshed(unsigned(takedId));
    }
}

// Lets go of opened pictures whose library entries are being deleted. Those not opened are
// skipped, and a picture without a card is released from the collection directly.
void WorkAreaWidget::onLibraryPicturesDeleting(const std::vector<int> &materialIds)
{
    TakedCollection *work = findWorkCollection();
    if (!work)
        return;
    for (int materialId : materialIds) {
        const int takedId = work->openedTakedIdOfLibraryPicture(materialId);
        if (takedId == -1)
            continue;
        // The card is only remembered in the loop and removed after it, so the strip's items do
        // not change while they are being walked.
        FileListItem *card = nullptr;
        for (FileListItem *item : ui.m_pThumbnailWidget->items()) {
            if (int(item->takedId()) == takedId)
                card = item;
        }
        // The strip's removal lets the collection go of the picture.
        if (card)
            ui.m_pThumbnailWidget->removeItem(card);
        else
            work->releaseTakedMaterial(takedId);
    }
}

QPointF WorkAreaWidget::cursorPoint(QPointF, MeasureItem *)
{
    // Both arguments are ignored: the answer is the point (0, 0) for any position and item.
    return QPointF();
}

void WorkAreaWidget::placeShowHideButton()
{
    if (!m_pShowHideBtn)
        return;
    // The flag is used because isVisible() is also false while the whole window is hidden. With
    // the strip 146 wide and 613 high, the 46-high button goes to (146, 283), or to (0, 283) when
    // the strip is folded away.
    const int x = m_bThumbnailVisible ? ui.m_pThumbnailWidget->width() : 0;
    const int y = (ui.m_pThumbnailWidget->height() - m_pShowHideBtn->height()) / 2;
    m_pShowHideBtn->move(x, y);
}

void WorkAreaWidget::paintEvent(QPaintEvent *event)
{
    // Placed again on each paint, so the button follows a change of size. Moving a widget to where
    // it already stands does nothing, so this does not set off endless repainting.
    placeShowHideButton();
    QWidget::paintEvent(event);
}

void WorkAreaWidget::onShowHideThumbnail()
{
    ui.m_pThumbnailWidget->setVisible(!ui.m_pThumbnailWidget->isVisible());
    // Flipped before the button is placed, because placeShowHideButton reads this flag.
    m_bThumbnailVisible = !m_bThumbnailVisible;
    placeShowHideButton();
}

// Shows a notice in the one popup, creating it if none is open; a newer text replaces the older.
// State 0 is success and 2 is failure.
void WorkAreaWidget::showMessage(int state, const QString &text, bool closable)
{
    if (!m_pMessageTip) {
        auto *tip = new TesselControl::CNomalMessage(this);
        // Deleted later: the close signal comes from inside the popup.
        connect(tip, &TesselControl::CNomalMessage::nomalMessageClose, this, [this, tip] {
            // Cleared only if the member still points to this popup, so closing an old one cannot
            // drop a newer one.
            if (m_pMessageTip == tip)
                m_pMessageTip = nullptr;
            tip->deleteLater();
        });
        // The notices link the file written or its folder.
        connect(tip, &TesselControl::CNomalMessage::linkActivated, this, [this](const QString &link) {
            const QUrl target(link);
            // Links that are not local files are ignored. If opening fails, the reason takes the
            // notice's place in this same popup.
            if (target.isLocalFile())
                DesktopOpening::open(target.toLocalFile(), this, [this](const QString &why) { showMessage(2, why); });
        });
        tip->setShadowIsShow(true);
        m_pMessageTip = tip;
    }
    m_pMessageTip->setState(state);
    m_pMessageTip->setMsgText(text);
    m_pMessageTip->setCloseEable(closable);
    // A success notice goes by itself; a failure stays until it is closed.
    m_pMessageTip->setTimeOut(state == 0 ? successMessageTime : 0);
    // Sized again: the close button takes room from the text.
    m_pMessageTip->adjustSize();
    QWidget *top = window();
    if (!top)
        return;
    const QRect frame = top->geometry();
    // Centred on the top-level window, 64 pixels below its top: a window at left 100 and 1000 wide
    // with a 400-wide popup gives x = 400. This needs the final width, hence the sizing before it.
    QPoint at(frame.left() + (frame.width() - m_pMessageTip->width()) / 2, frame.top() + 64);
    // The point is on the screen; a popup inside the work area is placed in
    // the work area's own coordinates, and kept inside it by the popup.
    if (!m_pMessageTip->isWindow())
        at = mapFromGlobal(at);
    m_pMessageTip->customMove(at);
    m_pMessageTip->show();
}

void WorkAreaWidget::closeMessage()
{
    if (m_pMessageTip)
        m_pMessageTip->close();
}

// Reports the outcome of opening pictures together with earlier messages that would otherwise be
// overwritten: the refused files first, then the missing temperatures, then the result.
void WorkAreaWidget::showOpenResult(int state, const QString &text)
{
    // The opened picture's missing temperatures, told a moment ago, stay
    // readable above the result rather than being replaced by it.
    QString before = m_refusedPictures;
    // Emptied once taken over, so the next result does not repeat the same refusals.
    m_refusedPictures.clear();
    // Comparing the text makes sure that the popup on screen is still the temperature notice and
    // has not been reused for something else.
    if (m_pMessageTip && m_pMessageTip->isVisible() && !m_temperatureFailure.isEmpty()
        && m_pMessageTip->msgText() == m_temperatureFailure)
        before = before.isEmpty() ? m_temperatureFailure : before + QLatin1Char('\n') + m_temperatureFailure;
    if (before.isEmpty()) {
        showMessage(state, text, true);
        return;
    }
    // State 2 even when the result itself was a success: the joined text reports a problem and so
    // must stay until it is closed.
    showMessage(2, before + QLatin1Char('\n') + text, true);
}

void WorkAreaWidget::onShowMessage(int state, QString message, bool closable)
{
    showMessage(state, message, closable);
}

void WorkAreaWidget::materialBatchParseBegin(muint32 iMaterialsCount)
{
    // A single picture gets no overlay; materialsBatchParseEnd tells such a run by the missing
    // widget.
    if (iMaterialsCount < 2)
        return;
    // Kept from one run to the next if still there, with its total set anew.
    if (!m_pProgressWidget)
        m_pProgressWidget = new ProgressWidget(ui.m_pWorkWidget);
    m_pProgressWidget->setTotal(int(iMaterialsCount));
    m_pProgressWidget->showOverParent();
}

void WorkAreaWidget::materialParseStart(muint32 iCurrentMaterialNumb)
{
    if (m_pProgressWidget)
        m_pProgressWidget->setProgress(int(iCurrentMaterialNumb));
}

void WorkAreaWidget::materialParseFinish(muint32, bool) {}

// Ends a run that copied parameters to several pictures: it closes the overlay and reports the
// outcome. Without an overlay, or before the last picture, the sole notice is the one about
// pictures that kept their own values.
void WorkAreaWidget::materialsBatchParseEnd(muint32 iSuccessedCount)
{
    const QString finished = tr("ImageParametersAreApLMpWHmqi") + QLatin1Char(' ') + tr("Finished");
    // Pictures that were given none of the values are told even after a run
    // of two, which has no overlay.
    QString kept;
    if (m_iKeptOwnCount > 0)
        kept = QLatin1Char('\n') + tr("CameraPicturesKeptOwnParameters", nullptr, m_iKeptOwnCount);
    // Progress runs one behind the total: in a run of 3, the last picture stands at 2, and 2 + 1
    // equals 3.
    if (!m_pProgressWidget || m_pProgressWidget->progress() + 1 != m_pProgressWidget->total()) {
        if (!kept.isEmpty())
            showMessage(0, finished + kept, true);
        return;
    }
    const int total = m_pProgressWidget->total();
    if (iSuccessedCount == 0) {
        showMessage(2, tr("FailureRRQXzfopMPoYkZmm"), true);
    } else {
        QString text = finished;
        // The number of failures is added only if there are some: 5 pictures with 3 successes
        // report 2.
        if (total != m_iSuccessCount)
            text += QLatin1Char(',') + tr("NumberOfFailures") + QLatin1Char(':')
                    + QString::number(total - m_iSuccessCount);
        showMessage(0, text + kept, true);
    }
    m_pProgressWidget->resetAndHide();
    delete m_pProgressWidget;
    // Set to null so that the next run builds a new overlay and materialParseStart does not use a
    // deleted one.
    m_pProgressWidget = nullptr;
}

// Asks whether unsaved changes may be lost; true lets the application quit. The first modified
// picture brings up the question and its answer settles the matter, so the user is asked once
// however many are modified.
bool WorkAreaWidget::canQuit()
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures)
        return true;
    for (FileListItem *item : ui.m_pThumbnailWidget->items()) {
        if (!item)
            continue;
        const PictureEntry entry = pictures->materialTakedWithType(int(item->takedId()));
        // Camera-format pictures are saved as well: their changes are lost too.
        if ((entry.pictureType != 2 && entry.pictureType != 3) || !entry.picture || !entry.picture->isModified())
            continue;
        TesselControl::CModalTipDialog dialog(this);
        dialog.setCloseBtnVisible(true);
        dialog.setDialogSize(1);
        dialog.setDialogModel(2);
        dialog.setContentTitle(tr("Caution"));
        dialog.setContentText(tr("UnsavedDataWillBeLosvfxLfsck"));
        dialog.SetConfirmBtnVisible(true);
        dialog.SetConfirmBtnText(tr("Yes"));
        dialog.SetCancelBtnText(tr("No"));
        // Accepting means quitting without saving; any other way of closing the dialog keeps the
        // application open.
        return TesselControl::runModal(&dialog) == QDialog::Accepted;
    }
    return true;
}

// Switches three menu actions of the analysis tab together. A missing frame or tab, or one of
// another class, ends it quietly, and each action is looked up separately, so one that is absent
// does not keep the others from being set.
void WorkAreaWidget::setAnalysisActionsEnabled(bool enabled)
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    auto *tab = frame ? qobject_cast<TabWindow *>(frame->findTabWindow(QStringLiteral("FILE_ANALYSIS"))) : nullptr;
    if (!tab)
        return;
    if (QAction *action = tab->getAction<TabWindow::FileMenu>(26))
        action->setEnabled(enabled);
    if (QAction *action = tab->getAction<TabWindow::DisplayMenu>(6))
        action->setEnabled(enabled);
    if (QAction *action = tab->getAction<TabWindow::MeasurementMenu>(9))
        action->setEnabled(enabled);
}

} // namespace Ovrana
