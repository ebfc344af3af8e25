#ifndef APP_UI_MATERIALSMGMT_CREATEMATERIALLIBDLG_H
#define APP_UI_MATERIALSMGMT_CREATEMATERIALLIBDLG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace TesselControl {
class CLabel;
class CLineEdit;
class CPathFrame;
} // namespace TesselControl

namespace Ovrana {

// Asks for the name and the parent folder of a new picture library and
// closes as accepted only once the library folder is usable: created, or
// already there and empty. It stores nothing; the caller reads the path.
class CreateMaterialLibDlg : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    struct Form
    {
        QGridLayout *gridLayout_3 = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QGridLayout *gridLayout_2 = nullptr;
        QGridLayout *gridLayout = nullptr;
        TesselControl::CLabel *TitleLabel = nullptr;
        TesselControl::CLabel *IconLabel = nullptr;
        TesselControl::CLabel *TipsLabel = nullptr;
        TesselControl::CLabel *NameLabel = nullptr;
        TesselControl::CLineEdit *NameEdit = nullptr;
        TesselControl::CLabel *PositionLabel = nullptr;
        TesselControl::CPathFrame *PathEdit = nullptr;
        TesselControl::CLabel *PathTipLabel = nullptr;
    };

    explicit CreateMaterialLibDlg(QWidget *parent = nullptr);

    // The name as typed, not trimmed.
    QString materialLibName() const;
    // The parent folder as the field shows it.
    QString materialLibDir() const;
    // The absolute library folder (parent folder + name), with "/".
    QString materialLibPath() const;
    // Removes the folders the accepted dialog made for the library, as long
    // as they are still empty; a library that could not be set up leaves
    // nothing behind. An existing empty folder that was taken stays.
    void removeCreatedFolders();

    Form ui;

public slots:
    void accept() override;
    void onNameEditTextChanged(const QString &strMsg);

private:
    // The outermost folder that accept made, empty when it made none.
    QString m_createdFolder;

    void setupUi(QWidget *form);
    void initUi();
    void fitHeightToTexts();
    // The parent folder must exist and be well formed; a trailing "/" is
    // dropped from the field.
    bool checkDirectory();
    void refuse(QWidget *field, const QString &text);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CREATEMATERIALLIBDLG_H
