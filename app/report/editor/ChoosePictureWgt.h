#ifndef APP_REPORT_EDITOR_CHOOSEPICTUREWGT_H
#define APP_REPORT_EDITOR_CHOOSEPICTUREWGT_H

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class PictureCoverWgt;

// A clickable frame showing the chosen picture. Mode 0 picks a heat picture
// of the report's collection, 1 a JPEG file, any other a picture file.
class ChoosePictureWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ChoosePictureWgt(QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // A null collection is ignored.
    void setCollection(QObject *collection);
    QObject *collection() const { return m_collection; }
    // Null shows the empty state.
    void setPicture(const QPixmap &pixmap);
    void setPicturePath(const QString &path);
    bool hasPicture() const { return !m_picture.isNull(); }
    QPixmap picture() const { return m_picture; }
    PictureCoverWgt *cover() const { return m_cover; }
    // The file filter of the current mode.
    QString fileFilter() const;

public slots:
    // Opens the file dialog or the heat-picture dialog by mode.
    void choosePicture();

signals:
    void signalPictureLoaded(QString path);
    void signalPictureLoaded(int id);
    void signalPictureDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUi();
    void onDeleteClicked();

    QLabel *m_pictureLabel = nullptr;
    PictureCoverWgt *m_cover = nullptr;
    TesselControl::CLabel *m_addIconLabel = nullptr;
    TesselControl::CLabel *m_addLabel = nullptr;
    int m_mode = 0;
    QPointer<QObject> m_collection;
    QPixmap m_picture;
};

} // namespace Ovrana

#endif
