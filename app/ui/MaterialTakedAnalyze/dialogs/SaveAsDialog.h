/*
 * Declares the save-as dialog; a caller runs it and, once it is accepted, reads fileName() and
 * folder() to do the saving.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SAVEASDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SAVEASDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CFancyLineEdit.h"

class QLineEdit;
class QUrl;

namespace Ovrana {

// Asks for a new file name and folder of a picture and checks both; writes
// nothing.
class SaveAsDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    SaveAsDialog(const QString &name, const QString &folder, QWidget *parent = nullptr);
    explicit SaveAsDialog(int takedId, QWidget *parent = nullptr);

    QString fileName() const;
    // Uses native separators and may lack a closing one, so a caller must not simply append the
    // file name.
    QString folder() const;

    void accept() override;

public slots:
    void onEditFinished();
    void onSelectPath(TesselControl::CFancyLineEdit::Side side);
    void onUrlSelected(const QUrl &url);

private:
    void buildForm();
    void initUi();
    void tipLater(QWidget *field, const QString &text);

    // Stays -1 when built from a name and folder; onEditFinished() then does nothing.
    int m_takedId = -1;
    QLineEdit *m_pFileNameEdit = nullptr;
    TesselControl::CFancyLineEdit *m_pSavePathEdit = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SAVEASDIALOG_H
