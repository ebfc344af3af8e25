/*
 * Declares a dialog whose state is one OptionRecord. A caller hands a record in with
 * setExportOption and takes it back with getExportOption after the dialog was accepted. In
 * between, the change slots copy the controls into the record, so reading the result touches no
 * widget.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTTEMPMATRIX_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTTEMPMATRIX_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

namespace TesselControl {
class CCheckBox;
class CFixedContentLineEdit;
class CLineEdit;
} // namespace TesselControl

namespace Ovrana {

// Chooses what a temperature-matrix export holds, its file name and folder;
// checks them and returns the choice. Writes nothing.
class ExportTempMatrix : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    // A plain value, copied in and out. By default no matrix is chosen, which keeps the confirm
    // button disabled. tempInfo and picInfo can be changed while globalMatrix is set, ruleTempInfo
    // and ruleTempPicInfo while ruleMatrix is.
    struct OptionRecord
    {
        QString fileName;
        QString folderPath;
        bool globalMatrix = false;
        bool ruleMatrix = false;
        bool tempInfo = false;
        bool picInfo = false;
        bool ruleTempInfo = false;
        bool ruleTempPicInfo = false;
    };

    explicit ExportTempMatrix(QWidget *parent = nullptr);

    void setExportOption(const OptionRecord &option);
    OptionRecord getExportOption() const;

public slots:
    void onGlobelMatrixChanged(int state);
    void onRuleMatrixChanged(int state);
    void onTempInfoChanged(int state);
    void onPicInfoChanged(int state);
    void onRuleTempInfoChanged(int state);
    void onRuleTempPicInfoChanged(int state);
    void onNameEditChanged(QString strName);
    void onPathEditChanged(QString strPath);
    void onSelectFilePath();
    void onConfirmButtonClicked();

private:
    void buildForm();
    void refreshControls();
    void updateEnabled();
    // More than a check: it may complete the folder in m_option with its closing slash.
    bool validate();

    OptionRecord m_option;
    TesselControl::CCheckBox *m_globalMatrix = nullptr;
    TesselControl::CCheckBox *m_ruleMatrix = nullptr;
    TesselControl::CCheckBox *m_tempInfo = nullptr;
    TesselControl::CCheckBox *m_picInfo = nullptr;
    TesselControl::CCheckBox *m_ruleTempInfo = nullptr;
    TesselControl::CCheckBox *m_ruleTempPicInfo = nullptr;
    TesselControl::CLineEdit *m_nameEdit = nullptr;
    TesselControl::CFixedContentLineEdit *m_pathEdit = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTTEMPMATRIX_H
