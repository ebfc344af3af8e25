#ifndef APP_REPORT_EDITOR_CONFIGUI_H
#define APP_REPORT_EDITOR_CONFIGUI_H

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLayout;

namespace Ovrana {

class ReportCellItem;
class ReportPageItemObj;

// Attribute panel of a report cell, owned by the cell. Its widgets exist
// only between build and release.
class ConfigUI : public QObject
{
    Q_OBJECT
public:
    explicit ConfigUI(ReportCellItem *cell = nullptr);
    ~ConfigUI() override;

    ReportCellItem *cell() const { return m_cell; }
    ReportPageItemObj *page() const { return m_page; }
    void setPage(ReportPageItemObj *page) { m_page = page; }

    // Builds the widgets into the container, fills them from the cell and
    // connects them; a null container builds nothing.
    virtual void buildPanel(QWidget *container) = 0;
    // Removes the widgets from the container.
    virtual void releasePanel(QWidget *container);
    virtual void updateFromItem() {}

    // Build and release through these, so the panel knows where its widgets
    // are and a dying cell can take them off the screen.
    void buildInto(QWidget *container);
    void releaseBuilt();
    QWidget *builtContainer() const { return m_builtContainer; }

    // Takes every item out of the layout and deletes it, nested layouts and
    // their widgets included, then the layout itself.
    static void clearLayout(QLayout *layout);

private:
    ReportCellItem *m_cell = nullptr;
    ReportPageItemObj *m_page = nullptr;
    QPointer<QWidget> m_builtContainer;
};

} // namespace Ovrana

#endif
