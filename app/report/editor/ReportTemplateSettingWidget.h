#ifndef APP_REPORT_EDITOR_REPORTTEMPLATESETTINGWIDGET_H
#define APP_REPORT_EDITOR_REPORTTEMPLATESETTINGWIDGET_H

#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>

#include <memory>

class QGraphicsScene;
class QGraphicsView;
class QStandardItem;

namespace TesselControl {
class CLabel;
class CPushButton;
}

namespace Ovrana {

class ReportPageItemObj;

// The page-layout block of the editor's attribute area: a tiny preview of
// the report scene, the current page's name and the button that replaces
// the template of the current content page from a popover list.
class ReportTemplateSettingWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PopoverWidth = 350;
    static constexpr int PopoverHeight = 245;

    explicit ReportTemplateSettingWidget(QWidget *parent = nullptr);
    ~ReportTemplateSettingWidget() override;

    void setPreviewScene(QGraphicsScene *scene);
    void setPageName(const QString &name);
    void setReplaceEnabled(bool enabled);
    void setTemplateModel(QStandardItemModel *model);
    QStandardItemModel *templateModel() const { return m_templateModel; }

    // The editor's current page: its name, the button enabled exactly for a
    // content page, and the template the popover preselects.
    void setCurrentPage(ReportPageItemObj *page);
    ReportPageItemObj *currentPage() const { return m_currentPage; }

    // The popover of the replace button with the preselected template, not
    // yet shown; null (and the critical log line) when nothing can be
    // preselected.
    std::unique_ptr<TesselControl::CPopoverDialog> createTemplatePopover();

    QGraphicsView *previewView() const { return m_graphicsView; }
    TesselControl::CPushButton *changeTemplateButton() const { return m_pChangeTemplateBtn; }

signals:
    void signalReportTemplateSelected(QStandardItem *pTemplateItem);

public slots:
    void onChangeTemplateBtn();
    void onReportTemplateSelected(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    void fitPreview();
    // The template the popover starts on: the current content page's, else
    // the built-in default; invalid when neither is listed.
    QModelIndex preselectedTemplate() const;

    TesselControl::CLabel *m_pTitleLabel = nullptr;
    QGraphicsView *m_graphicsView = nullptr;
    TesselControl::CLabel *m_pPageLabel = nullptr;
    TesselControl::CPushButton *m_pChangeTemplateBtn = nullptr;
    QPointer<QStandardItemModel> m_templateModel;
    QPointer<ReportPageItemObj> m_currentPage;
};

} // namespace Ovrana

#endif
