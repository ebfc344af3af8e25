#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMICONENGINE_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMICONENGINE_H

#include <QIconEngine>
#include <QPixmap>

#include <map>

namespace Ovrana {

// One pixmap per icon mode, drawn scaled into whatever rectangle is asked;
// the first file added for a mode wins.
class CustomIconEngine : public QIconEngine
{
public:
    CustomIconEngine() = default;
    ~CustomIconEngine() override = default;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    std::map<int, QPixmap> m_pixmaps;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMICONENGINE_H
