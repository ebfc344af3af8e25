#ifndef APP_REPORT_EDITOR_CONFIGUI_H
#define APP_REPORT_EDITOR_CONFIGUI_H

class QGraphicsWidget;

namespace Ovrana {

// Attribute panel of a report cell, owned by the cell. Its widgets exist
// only between build and release.
class ConfigUI
{
public:
    virtual ~ConfigUI() = default;

    QGraphicsWidget *page() const { return m_page; }
    void setPage(QGraphicsWidget *page) { m_page = page; }

private:
    QGraphicsWidget *m_page = nullptr;
};

} // namespace Ovrana

#endif
