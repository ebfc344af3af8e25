#ifndef APP_REPORT_MODEL_PICTUREUNITITEM_H
#define APP_REPORT_MODEL_PICTUREUNITITEM_H

#include "app/report/model/ReportCellItemWithLinkedPic.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

#include <QString>

#include <functional>

namespace Ovrana {

class PictureItemEntity;

// A cell showing a still picture: a file chosen by the user, or the display
// image or visible-light photo of the linked radiometric cell. This older
// kind does not keep the file path in the page stream.
class PictureUnitItem : public ReportCellItemWithLinkedPic, public OutputPixmap
{
public:
    enum { Type = ReportItemType::Picture };
    static constexpr int Code = 8;

    // The kinds in the order of the panel's type selector.
    enum PictureKind { Automatic = 0, OrdinaryFile = 1, ThermalImage = 2, VisibleImage = 3 };

    PictureUnitItem(int width, int height, QGraphicsItem *parent = nullptr);
    ~PictureUnitItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItemWithLinkedPic::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // On a page without radiometric cells always the file; otherwise the
    // picture of the kind through the link, null without one.
    QPixmap outputPixmap() override;
    // outputPixmap as a job for any thread: the picture's data are taken
    // now, on the GUI thread, and decoded when the job runs.
    std::function<QPixmap()> outputPixmapJob();
    QPixmap cachedOutputPixmap() override { return outputPixmap(); }
    // The picture fitted into the cell as the editor shows it.
    QPixmap outputPixmapOrPlaceholder() override;

    int pictureKind() const { return m_kind; }
    // Stores the kind and takes its picture at once.
    void setPictureKind(int kind);
    QString picturePath() const { return m_path; }
    // A file that cannot be read leaves the cell empty, its path forgotten.
    void setPicturePath(const QString &path);
    void clearPicture();
    bool hasPicture() const { return m_hasPicture; }
    bool refreshPending() const { return m_refreshPending; }
    PictureItemEntity *pictureEntity() const;

protected:
    // The payload; the newer kind adds the path of an ordinary picture.
    void writePayload(QDataStream &stream, bool withPath);
    void readPayload(QDataStream &stream, bool withPath);

private:
    void takePicture();
    void setPixmap(const QPixmap &pixmap);
    bool linkedImage(int kind, QPixmap &out) const;
    // Empty without a linked cell or while its picture is not loaded.
    std::function<QPixmap()> linkedImageJob(int kind) const;

    int m_kind = Automatic;
    QString m_path;
    bool m_hasPicture = false;
    bool m_refreshPending = false;
};

} // namespace Ovrana

#endif
