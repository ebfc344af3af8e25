#ifndef APP_REPORT_EDITOR_REPORTTEMPLATEMGR_H
#define APP_REPORT_EDITOR_REPORTTEMPLATEMGR_H

#include "senv/svc/settings/ReportTemplateInfo.h"

#include <QByteArray>
#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QImage;
class QMenu;
class QStandardItem;
class QStandardItemModel;

namespace TesselControl {
class CCheckMenu;
}

namespace Ovrana {

class ReportPageItemObj;

// The one store of report templates. A template titled T is "T.dat" (a
// big-endian qint32 kind, 10 shipped or 11 user, then a content page stream)
// and "T.png" (the page's preview, PreviewWidth x PreviewHeight) in the
// templates folder. The shipped templates beside the program are copied over
// them at every start;
// the files are read in the background and listed in templateModel() in
// listing order. The item text is a template's identity everywhere.
class ReportTemplateMgr : public QObject
{
    Q_OBJECT

public:
    enum Kind { ShippedKind = 10, UserKind = 11 };

    // Uses the program's folders: LocationsSetting::reportTemplatesFolder()
    // and "DefaultReportTemplate" beside the program.
    explicit ReportTemplateMgr(QObject *parent = nullptr);
    // The same with other folders (tests, tools). Both paths may lack the
    // trailing "/".
    ReportTemplateMgr(const QString &templatesFolder, const QString &shippedFolder, QObject *parent = nullptr);
    // Writes the choice back to the settings.
    ~ReportTemplateMgr() override;

    QStandardItemModel *templateModel() const { return m_templateModel; }
    QStandardItemModel *coverModel() const { return m_coverModel; }
    QMenu *switchMenu() const;

    // Names held as titles.
    ReportTemplateInfo templateChoice() const { return m_choice; }
    void setTemplateChoice(const ReportTemplateInfo &info) { m_choice = info; }

    // The stored bytes (kind included), or null when no item has the title
    // or no bytes are held. Valid until that entry is removed or replaced.
    const QByteArray *templateBytes(const QString &title) const;
    // An implicitly shared copy of the same bytes (empty when none): safe to
    // keep while the table changes.
    QByteArray templateByteArray(const QString &title) const;

    // Whether the template model lists the title.
    bool hasTemplate(const QString &title) const { return findItem(title) != nullptr; }
    // False, and the page's template name unchanged, when the stream does
    // not load whole; the page may then hold part of it.
    bool loadTemplate(const QString &title, ReportPageItemObj *page);
    // Whether the template loads whole, tried on a page of its own: what a
    // page is emptied for must load first.
    bool templateLoads(const QString &title);
    // Whether the template loads whole and has a main radiometric cell: the
    // cell a page made from it shows its thermal picture in.
    bool templateHasPictureCell(const QString &title);
    // The title of the first shipped template that loads whole, the default
    // first: what a report is made with when its chosen template cannot be
    // read. Empty when none loads.
    QString shippedTemplateThatLoads();
    // Writes title.dat (kind 11, through a temporary file) and title.png and
    // refreshes the bytes; the caller appends the item to the model first.
    // When the data cannot be written, a row that held no template before
    // is taken out again, so that nothing offers it.
    bool saveTemplate(const QString &title, ReportPageItemObj *page);

    // Whether a template titled `title` would have a file that the start-up
    // copy replaces: the title is a shipped template's name, or the shipped
    // folder holds a file of that title.
    bool titleTakesShippedFile(const QString &title) const;

    // Re-keys the bytes of a renamed template, retitles its first menu
    // action and makes a choice of it name the new title; the files are
    // renamed by the caller.
    void renameTemplateEntry(const QString &oldTitle, const QString &newTitle);

    // The translated title of a built-in name; other strings unchanged.
    static QString builtinTitle(const QString &name);
    // The built-in name of a translated title; other strings unchanged.
    static QString builtinName(const QString &title);
    // The names of the shipped templates, default first.
    static QStringList shippedTemplateNames();
    // A ".dat" file's content: `kind` (big-endian qint32) and the page
    // stream; empty when the page is null or the stream failed.
    static QByteArray templateFileBytes(ReportPageItemObj *page, qint32 kind);
    // The page rendered and scaled to the preview size, as PNG (QImageWriter's
    // quality); empty outside a scene.
    static QByteArray previewPngBytes(ReportPageItemObj *page, int quality = -1);
    // What the template lists draw a preview at, twice the icon size for
    // high-density screens; the preview files hold no more than that.
    static constexpr int PreviewWidth = 112;
    static constexpr int PreviewHeight = 140;

    QString templatesFolder() const { return m_templatesFolder; }
    QString shippedFolder() const { return m_shippedFolder; }

    // Other spellings of the same operations.
    static QString titleOf(const QString &name) { return builtinTitle(name); }
    const QByteArray *templateData(const QString &title) const { return templateBytes(title); }
    bool loadTemplateInto(const QString &title, ReportPageItemObj *page) { return loadTemplate(title, page); }
    // Appends a user item for `title` when the model has none, then saves.
    bool saveAsTemplate(const QString &title, ReportPageItemObj *page);
    QMenu *switchTemplateMenu() const { return switchMenu(); }

signals:
    void signalReportTemplateSelected(QStandardItem *pTemplateItem);

public slots:
    void onContentModelItemChanged(const QModelIndex &parent, int first, int last);
    void onTemplateItemInserted(const QModelIndex &parent, int first, int last);
    void onTemplateActionTriggered(QAction *pAction);

private:
    void construct();
    void restoreShippedTemplates();
    void buildCoverModel();
    void listTemplates();
    void buildSwitchMenu();
    void postRead(const QString &entry);
    void addReadTemplate(QStandardItem *item, const QImage &preview, const QString &title, const QByteArray &bytes);
    QStandardItem *findItem(const QString &title) const;
    void dropUnsavedItem(const QString &title);

    QString m_templatesFolder;
    QString m_shippedFolder;
    QStandardItemModel *m_templateModel = nullptr;
    QStandardItemModel *m_coverModel = nullptr;
    QHash<QString, QByteArray> m_bytes;
    ReportTemplateInfo m_choice;
    TesselControl::CCheckMenu *m_switchMenu = nullptr;
    QActionGroup *m_actionGroup = nullptr;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_REPORTTEMPLATEMGR_H
