#ifndef APP_REPORT_EDITOR_CONFIGUICONTENTWIDGET_H
#define APP_REPORT_EDITOR_CONFIGUICONTENTWIDGET_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>
#include <QWidget>

namespace Ovrana {

// The editor's attribute area: holds the widgets of at most one panel, the
// current cell's.
class ConfigUiContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigUiContentWidget(QWidget *parent = nullptr);
    ~ConfigUiContentWidget() override;

    // Null releases the current panel. The panel dies with its cell, so it is
    // held weakly.
    void setConfigUI(ConfigUI *panel);
    ConfigUI *configUI() const { return m_current; }

    void setReportCollection(QObject *collection) { m_reportCollection = collection; }
    QObject *reportCollection() const { return m_reportCollection; }
    void setBasicReportCollection(QObject *collection) { m_basicReportCollection = collection; }
    QObject *basicReportCollection() const { return m_basicReportCollection; }
    // Empties both collections; the pointers stay.
    void clearCollections();

private:
    QPointer<ConfigUI> m_current;
    QPointer<QObject> m_reportCollection;
    QPointer<QObject> m_basicReportCollection;
};

} // namespace Ovrana

#endif
