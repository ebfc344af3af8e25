/*
 * Holds the form through which a picture export is set up. A caller passes in the name and whether
 * there is a visible image, the slots answer the user's input, and the const getters hand the
 * choice and the paths back. The widgets of the rows are members, so that the slots and getters
 * share them.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTPICDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTPICDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QLabel;

namespace TesselControl {
// The class keeps pointers to these controls, so forward declarations do and its users need not
// include the control headers.
class CBaseComboBox;
class CLabel;
class CLineEdit;
class CToolButton;
} // namespace TesselControl

namespace Ovrana {

// Asks which images of a picture are exported as JPEG, under which base name
// and into which folder; checks them and writes nothing.
class ExportPicDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit ExportPicDialog(QWidget *parent = nullptr);

    void setPicName(const QString &name);
    void initPicTypes(bool hasVisible);
    bool isExportThermal() const;
    bool isExportVisible() const;
    QString getSavePath() const;
    QString getThermalPicPath() const;
    QString getVisiblePicPath() const;

public slots:
    void onPicTypeSelected(int index);
    void onSelectSavedPath();
    void onPicNameChanged(QString text);
    void onConfirmButtonClicked();

protected:
    // Qt calls this for objects on which the dialog was installed as event filter; returning true
    // stops the event there.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void initUi();
    void initConnections();
    // Takes hint and field together, so that neither half of a row stays behind alone.
    void setRowVisible(QWidget *hint, QWidget *field, bool visible);
    void setErrorIcon(bool shown);
    QString selectFolder(const QString &current);
    bool checkInput();

    // The pointers start null, so nothing may use them before the form is built.
    TesselControl::CBaseComboBox *m_picTypeComboBox = nullptr;
    TesselControl::CLineEdit *m_picFilenameLineEdit = nullptr;
    QLabel *m_filenameErrorLabel = nullptr;
    TesselControl::CLabel *m_visibleHint = nullptr;
    TesselControl::CLabel *m_visibleName = nullptr;
    TesselControl::CLabel *m_thermalHint = nullptr;
    TesselControl::CLabel *m_thermalName = nullptr;
    TesselControl::CLineEdit *m_savedPathLineEdit = nullptr;
    TesselControl::CToolButton *m_savedPathSelectBtn = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTPICDIALOG_H
