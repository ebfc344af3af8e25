/*
 * Declares a captioned picture chooser that panels can place and connect to as a single widget.
 */
#ifndef APP_REPORT_EDITOR_CHOOSEPICTUREWGTWITHLABEL_H
#define APP_REPORT_EDITOR_CHOOSEPICTUREWGTWITHLABEL_H

#include <QPixmap>
#include <QWidget>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class ChoosePictureWgt;

// A picture chooser under its label; signals and setters forward to it.
class ChoosePictureWgtWithLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ChoosePictureWgtWithLabel(QWidget *parent = nullptr);

    void setCollection(QObject *collection);
    void setPicture(const QPixmap &pixmap);
    void setMode(int mode);
    ChoosePictureWgt *chooser() const { return m_chooser; }

signals:
    // Sent for a picture chosen as a file, in the modes other than 0.
    void signalPictureLoaded(QString path);
    // Sent in mode 0, with the id of the picture in the collection.
    void signalPictureLoaded(int id);
    void signalPictureDeleted();

private:
    TesselControl::CLabel *m_label = nullptr;
    ChoosePictureWgt *m_chooser = nullptr;
};

} // namespace Ovrana

#endif
