#ifndef APP_REPORT_MODEL_REPORTSCENE_H
#define APP_REPORT_MODEL_REPORTSCENE_H

#include "senv/svc/model/graphicsItem/GraphicsScene.h"

#include <QList>
#include <QMenu>
#include <QPointer>



namespace Ovrana {

class PromptItem;
class ReportCellItem;
class ReportLineItemObj;
class ReportPageItemObj;

// The scene of the report page view: shows one page at a time, owns the
// insertion marker of cell drags and names the current cell on every
// selection change.
class ReportScene : public GraphicsScene
{
    Q_OBJECT

public:
    explicit ReportScene(QObject *parent = nullptr);
    ~ReportScene() override;

    ReportPageItemObj *page() const { return m_page; }
    // The previous page leaves the scene but lives on.
    void setPage(ReportPageItemObj *page);

    void setCurrentCell(ReportCellItem *cell);
    void setCurrentLine(ReportLineItemObj *line);
    ReportLineItemObj *currentLine() const;
    ReportCellItem *currentCell() const;
    QList<ReportCellItem *> selectedCells() const;

    // Created on demand (one grid unit high, no parent).
    PromptItem *insertionMarker();
    // Deleting the marker takes it out of the row that holds it.
    void hideInsertionMarker();
    bool hasInsertionMarker() const { return m_marker != nullptr; }

    QMenu *contextMenu() const { return m_contextMenu; }
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

signals:
    void currentCellChanged(ReportCellItem *pCurrentCell, ReportCellItem *pPreviousCell);

public slots:
    void onSelectionChanged();

private:
    ReportPageItemObj *m_page = nullptr;
    PromptItem *m_marker = nullptr;
    QPointer<QMenu> m_contextMenu;
};

} // namespace Ovrana

#endif
