#ifndef OVRANA_EXPORTDOCUMENTDIALOG_H
#define OVRANA_EXPORTDOCUMENTDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QString>

class QLabel;

namespace TesselControl {
class CComboBox;
class CLineEdit;
class CFixedContentLineEdit;
} // namespace TesselControl

namespace Ovrana {

class EntryContainer;

// Asks for the file name, folder and format of an exported report, checks
// them on confirmation and remembers them in the user record.
class ExportDocumentDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    enum DocumentFormat { OdtFormat = 1, PdfFormat = 2 };
    static constexpr quint64 MinimumFreeBytes = 10485760;
    static constexpr int TipDelayMs = 300;
    // The dialog's size while no tip is shown; a tip adds its row.
    static constexpr int Width = 480;
    static constexpr int Height = 258;

    // The page container only gives the default name (cover title); not owned.
    explicit ExportDocumentDialog(EntryContainer *pageContainer, QWidget *parent = nullptr);

    // Closes as accepted only when validate() passes.
    void accept() override;
    // Folder, "/", file name and the suffix of the chosen format.
    QString filePath() const;
    // The confirmation checks; on failure shows why and answers false.
    bool validate();

    // The characters no file name may hold.
    static QString forbiddenCharacters();
    static bool hasForbiddenCharacter(const QString &name);

public slots:
    void onExportPathSelected();

private:
    void buildForm();
    void initialize();
    QString defaultName() const;
    QString folderText() const;
    void showFolder(const QString &folder);
    // The field's tip shown in its row under the field a moment later.
    void tipLater(QWidget *field, const QString &text);
    void showTip(QWidget *field, const QString &text);
    void hideTips();
    QLabel *tipOf(QWidget *field) const;
    // A one-button notice laid over the dialog.
    void showModalTip(const QString &text);
    // The accepted name, format and folder, for the next export's dialog.
    static void rememberChoice(const QString &name, int format, const QString &folder);

    EntryContainer *m_pageContainer = nullptr;
    TesselControl::CComboBox *m_formatBox = nullptr;
    TesselControl::CLineEdit *m_nameEdit = nullptr;
    TesselControl::CFixedContentLineEdit *m_folderEdit = nullptr;
    QLabel *m_nameTip = nullptr;
    QLabel *m_folderTip = nullptr;
};

} // namespace Ovrana

#endif // OVRANA_EXPORTDOCUMENTDIALOG_H
