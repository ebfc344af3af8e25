#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_ALLCOLLECTIONRENAME_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_ALLCOLLECTIONRENAME_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QGridLayout;
class QHBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CLabel;
class CLineEdit;
} // namespace TesselControl

namespace Ovrana {

// Asks for a new name of the library folder and renames the folder within
// its parent; the caller takes over the new path from the signal.
class AllCollectionRename : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        TesselControl::CLabel *ShowLabel = nullptr;
        TesselControl::CLineEdit *NameEdit = nullptr;
        TesselControl::CIconPushButton *ClearButton = nullptr;
    };

    AllCollectionRename(const QString &name, QWidget *parent = nullptr);
    ~AllCollectionRename() override;

    QString newName() const;

    Form ui;

signals:
    // The new full path of the folder, with "/".
    void signalAllCollectionRenamed(QString strNewName);

private slots:
    void onClearInput();

public slots:
    void accept() override;

private:
    void setupUi(QWidget *form);
    void refuse(const QString &text);

    const QString m_initialName;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_ALLCOLLECTIONRENAME_H
