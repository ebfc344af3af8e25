#ifndef APP_REPORT_EDITOR_CHOOSETEMPLATEDIALOG_H
#define APP_REPORT_EDITOR_CHOOSETEMPLATEDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "senv/svc/settings/ReportTemplateInfo.h"

class QCheckBox;
class QListView;
class QPersistentModelIndex;
class QStandardItemModel;

namespace TesselControl {
class CLabel;
class CPushButton;
}

namespace Ovrana {

class TemplateViewDelegate;

// Asks how a report is built: cover, content template, summary and appendix
// pages, and whether to remember the choice. Its template list renames and
// deletes the user's own templates from a context menu.
class ChooseTemplateDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit ChooseTemplateDialog(QWidget *parent = nullptr);
    ~ChooseTemplateDialog() override;

    // Shows the two models and selects the choice's cover and template; the
    // boxes follow the choice only when both were found.
    void setModels(QStandardItemModel *coverModel, QStandardItemModel *templateModel,
                   const ReportTemplateInfo &choice);
    void showRememberCheck(bool on);
    void enableContextMenu(bool on);
    // Empty names and all flags false when no cover is selected.
    ReportTemplateInfo choice() const;

    QListView *coverList() const { return m_coverListview; }
    QListView *templateList() const { return m_contentListview; }

public slots:
    void onShowMenu(const QPoint &pos);
    void onConfirmBtnClicked();
    void onCancelBtnClicked();

private slots:
    void onRememberStateChanged(int state);

private:
    void setupUi(QWidget *form);
    void deleteTemplate(QListView *list, const QPersistentModelIndex &row);

    TesselControl::CLabel *m_coverLabel = nullptr;
    TesselControl::CLabel *m_summaryLabel = nullptr;
    TesselControl::CLabel *m_contentLabel = nullptr;
    TesselControl::CLabel *m_appendixLabel = nullptr;
    QListView *m_coverListview = nullptr;
    QListView *m_contentListview = nullptr;
    QCheckBox *m_summaryCheckBox = nullptr;
    QCheckBox *m_appendixCheckBox = nullptr;
    QCheckBox *m_rememberSelCheckbox = nullptr;
    TesselControl::CPushButton *m_confirmBtn = nullptr;
    TesselControl::CPushButton *m_cancelBtn = nullptr;
    TemplateViewDelegate *m_delegate = nullptr;
};

} // namespace Ovrana

#endif
