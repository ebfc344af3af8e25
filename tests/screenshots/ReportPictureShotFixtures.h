#ifndef TESTS_SCREENSHOTS_REPORTPICTURESHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTPICTURESHOTFIXTURES_H

// Picture and logo cells for report screenshots.
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// A daylight view of a switchgear cabinet, saved as an ordinary picture file.
inline QString writeShotPhoto(const QString &path, const QSize &size = QSize(640, 480))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(215, 230, 240));
    painter.fillRect(QRectF(0, 0, w, h * 0.6), sky);
    painter.fillRect(QRectF(0, h * 0.6, w, h * 0.4), QColor(110, 120, 100));
    // The cabinet with two doors, a handle each and a warning sign.
    const QRectF cabinet(w * 0.22, h * 0.18, w * 0.56, h * 0.66);
    painter.setPen(QPen(QColor(70, 75, 80), 3));
    painter.setBrush(QColor(185, 190, 185));
    painter.drawRect(cabinet);
    painter.drawLine(QPointF(cabinet.center().x(), cabinet.top()), QPointF(cabinet.center().x(), cabinet.bottom()));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRect(QRectF(cabinet.center().x() - w * 0.05, cabinet.center().y() - h * 0.04, w * 0.015, h * 0.08));
    painter.drawRect(QRectF(cabinet.center().x() + w * 0.035, cabinet.center().y() - h * 0.04, w * 0.015, h * 0.08));
    QPainterPath sign;
    const QPointF top(cabinet.left() + cabinet.width() * 0.25, cabinet.top() + h * 0.08);
    sign.moveTo(top);
    sign.lineTo(top + QPointF(w * 0.06, h * 0.1));
    sign.lineTo(top + QPointF(-w * 0.06, h * 0.1));
    sign.closeSubpath();
    painter.setBrush(QColor(245, 200, 0));
    painter.drawPath(sign);
    painter.end();
    return image.save(path, "JPG", 90) ? path : QString();
}

// Appends a picture cell showing the photo file to a row of the page; with a
// radiometric cell it is linked to it, as the editor does.
inline Ovrana::PictureUnitItemV2 *addShotPictureCell(Ovrana::ReportPageItemObj *page, int row, const QString &photo,
                                                     Ovrana::RadiometricCellItem *link = nullptr,
                                                     const QSize &grid = QSize(32, 9))
{
    auto *cell = new Ovrana::PictureUnitItemV2(grid.width(), grid.height());
    if (!page->insertCell(cell, -1, row)) {
        delete cell;
        return nullptr;
    }
    if (cell->configUI())
        cell->configUI()->setPage(page);
    if (link)
        cell->setLinkedPic(link);
    cell->setPictureKind(Ovrana::PictureUnitItem::OrdinaryFile);
    cell->setPicturePath(photo);
    return cell;
}

// A company logo: a flame mark and the company name on transparent ground.
inline QString writeShotLogo(const QString &path)
{
    QImage image(1000, 180, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(232, 84, 36));
    painter.drawEllipse(QRectF(10, 10, 160, 160));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawEllipse(QRectF(55, 55, 70, 70));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(92);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 52, 70));
    painter.drawText(QRectF(200, 0, 800, 180), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Northfield"));
    painter.end();
    return image.save(path, "PNG") ? path : QString();
}

// The cover's title text and, when a logo file is given, that file as the
// user logo (written into the public data folder, so shots run under a
// temporary home); without one the logo cell shows what it found.
inline void fillPictureShotCover(Ovrana::CoverPageItemObj *cover, const QString &title,
                                 const QString &logoFile = QString())
{
    if (!logoFile.isEmpty()) {
        const QList<Ovrana::ReportCellItem *> logos = cover->cellsOfType(Ovrana::LogoItem::Type);
        if (!logos.isEmpty())
            static_cast<Ovrana::LogoItem *>(logos.first())->setLogoFile(logoFile);
    }
    Ovrana::ReportLineItemObj *line = cover->lineAt(1);
    if (!line)
        return;
    const QList<Ovrana::ReportCellItem *> texts = line->cells(Ovrana::TextUnitItem::Type);
    if (!texts.isEmpty())
        static_cast<Ovrana::TextUnitItem *>(texts.first())->setText(title);
}

#endif
