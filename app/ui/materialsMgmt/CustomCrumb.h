/*
 * Declares a breadcrumb widget that owns its nodes and separators and folds them to its width.
 * Callers feed it path parts and listen to sig_nodeSelected for presses and to signalDataModified
 * for the joined path; the on_ slots are driven by the titles and the ellipsis.
 */
#ifndef APP_UI_MATERIALSMGMT_CUSTOMCRUMB_H
#define APP_UI_MATERIALSMGMT_CUSTOMCRUMB_H

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QStringList>

namespace TesselControl {
class CPopoverDialog;
} // namespace TesselControl

namespace Ovrana {

class CustomCrumbEllipse;
class CustomCrumbSeparator;
class CustomCrumbTitle;

// A path as a row of clickable nodes. Nodes after the first fold behind an
// ellipsis when the row is too narrow; in popover mode the ellipsis opens a
// list of them, in tool-tip mode its tool tip names them.
class CustomCrumb : public QFrame
{
    Q_OBJECT

public:
    explicit CustomCrumb(QWidget *parent = nullptr);
    ~CustomCrumb() override;

    void addNode(const QString &text);
    void addNodes(const QStringList &texts);
    void insertNode(int index, const QString &text);
    void insertNodes(int index, const QStringList &texts);
    // Leaves the folding as it was; call relayout afterwards.
    void removeNode(int index);
    void clear();
    QStringList nodeTexts() const;
    int nodeCount() const;
    void setPopoverMode(bool popover);
    bool isPopoverMode() const;
    void showUpTo(int index);
    void setNodeTexts(const QStringList &texts);
    // Nodes after keepUpTo are hidden; a negative value keeps all.
    void relayout(int keepUpTo);

    int foldedCount() const;
    CustomCrumbTitle *node(int index) const;
    CustomCrumbEllipse *ellipsisButton() const;
    TesselControl::CPopoverDialog *popoverDialog() const;

signals:
    void sig_nodeSelected(int nIndex);
    // Reaches every title; the one whose index is nIndex takes the flags.
    void sig_drawUnderline(bool bDraw, int nIndex, bool bLastTitle);
    void signalDataModified(QString strNewPath);

public slots:
    void on_PressNode(int nIndex);
    void on_ReleaseNode(int nIndex);
    void on_EnterNode(int nIndex);
    void on_LeaveNode(int nIndex);
    void on_enterEllipse();
    void on_leaveEllipse();
    void on_pressEllipse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CustomCrumbTitle *createNode(int index, const QString &text);
    void renumber();
    void ensureEllipsis();
    void ensurePopover();
    void layoutFolded();
    bool isClickable(int index) const;
    int lastVisible() const;

    bool popoverMode = true;
    QList<CustomCrumbTitle *> titles;
    // One fewer than titles, and empty when there are no titles.
    QList<CustomCrumbSeparator *> separators;
    CustomCrumbEllipse *ellipsis = nullptr;
    // Nodes 1 to hiddenCount are folded; node 0 never is.
    int hiddenCount = 0;
    TesselControl::CPopoverDialog *popover = nullptr;
    // Made in popover mode only; becomes the parent of folded titles.
    QWidget *popoverContent = nullptr;
    // When the popover was last hidden; invalid until that first happens.
    QDateTime popoverHiddenAt;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMCRUMB_H
