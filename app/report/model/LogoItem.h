#ifndef APP_REPORT_MODEL_LOGOITEM_H
#define APP_REPORT_MODEL_LOGOITEM_H

#include "app/report/model/ReportCellItem.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

#include <QString>

#include <functional>

namespace Ovrana {

class LogoItemEntity;

// The user's logo, one "Logo.png" in the public data folder shared by every
// report; without it the built-in logo.
class LogoItem : public ReportCellItem, public OutputPixmap
{
public:
    enum { Type = ReportItemType::Logo };
    static constexpr int Code = 9;
    static constexpr const char *BuiltInLogo = ":/Editor/Images/NorvaleLogo.png";

    LogoItem(int width, int height, QGraphicsItem *parent = nullptr);
    ~LogoItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;

    // The logo loaded from the logo path; null when that is empty or unreadable.
    QPixmap outputPixmap() override;
    QPixmap outputPixmapOrPlaceholder() override { return outputPixmap(); }

    QPixmap logoPixmap() { return outputPixmap(); }
    // The logo as an image made by a job that may run on any thread: the
    // file is read and decoded there, not on the caller's.
    std::function<QImage()> logoImageJob() const;
    QString logoPath() const { return m_logoPath; }
    // A resource path counts as existing.
    bool logoFileExists() const;
    // Installs the picture at the path, as PNG, as the user logo; an empty
    // path only removes it.
    void setLogoFile(const QString &path);
    // Removes the user logo file; the cell shows the placeholder.
    void resetLogo();
    LogoItemEntity *logoEntity() const;

    // "<public data folder>Logo" and the user logo file in it.
    static QString logoFolder();
    static QString logoFile();

private:
    QString m_logoPath;
};

} // namespace Ovrana

#endif
