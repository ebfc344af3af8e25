#ifndef APP_REPORT_EDITOR_SAVEASTEMPLATEDIALOG_H
#define APP_REPORT_EDITOR_SAVEASTEMPLATEDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QString>

class QListView;
class QStandardItemModel;

namespace TesselControl {
class CLabel;
class CLineEdit;
}

namespace Ovrana {

// Asks for the title under which the current page is saved as a user
// template; its list of the existing templates also renames and deletes
// user templates. On accept the new row is already in the template model.
class SaveAsTemplateDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    // At most this many templates, shipped ones included.
    static constexpr int MaxTemplates = 16;

    explicit SaveAsTemplateDialog(QWidget *parent = nullptr);

    void setTemplateModel(QStandardItemModel *model);
    // Shown at exactly 56 x 70.
    void setThumbnail(const QPixmap &pixmap);
    void setPreview(const QPixmap &pixmap) { setThumbnail(pixmap); }
    QString templateName() const { return m_templateName; }
    // Where Delete removes the ".dat" file; the program's templates folder
    // unless set.
    void setTemplatesFolder(const QString &folder);

    // The characters a template title may hold (each may stand in a file
    // name), as the body of a regular-expression character class.
    static QString allowedNameCharacters();

    QListView *templateView() const { return m_templateView; }
    TesselControl::CLineEdit *nameEdit() const { return m_nameEdit; }

public slots:
    void accept() override;
    void onShowMenu(const QPoint &pos);

private:
    void buildForm();
    void deleteTemplate(const QModelIndex &index);
    // Tells why the typed name is not taken; the dialog stays open.
    void refuseName(const QString &text);

    QString m_templateName;
    QString m_templatesFolder;
    TesselControl::CLabel *m_thumbnailLabel = nullptr;
    TesselControl::CLineEdit *m_nameEdit = nullptr;
    QListView *m_templateView = nullptr;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_SAVEASTEMPLATEDIALOG_H
