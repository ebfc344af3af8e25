#ifndef APP_UI_MATERIALSMGMT_EXAMPLEPICDOWNLOADDLG_H
#define APP_UI_MATERIALSMGMT_EXAMPLEPICDOWNLOADDLG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QGridLayout;
class QListView;
class QVBoxLayout;

namespace TesselControl {
class CLabel;
} // namespace TesselControl

namespace Ovrana {

class ExamplePicInfoListModel;

// Offers the example pictures for a new library: their thumbnails and the
// number available. exec is non-zero for "Download"; the caller imports.
class ExamplePicDownloadDlg : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    // The model stays the caller's.
    ExamplePicDownloadDlg(ExamplePicInfoListModel *model, int count, QWidget *parent = nullptr);

    void initUi();
    void initListView();

    int pictureCount() const { return m_count; }

    // The generated form.
    QGridLayout *gridLayout = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    TesselControl::CLabel *TipLabel = nullptr;
    QListView *PreviewListView = nullptr;

private:
    void setupUi(QWidget *form);

    ExamplePicInfoListModel *m_model = nullptr;
    int m_count = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_EXAMPLEPICDOWNLOADDLG_H
