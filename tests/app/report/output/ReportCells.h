/*
 * Builds a format, a text content or a one-colour image in a single call, leaving the fields not
 * passed at their defaults.
 */
#ifndef TESTS_REPORT_OUTPUT_REPORTCELLS_H
#define TESTS_REPORT_OUTPUT_REPORTCELLS_H

#include "app/report/output/ReportWriter.h"

#include <QColor>
#include <QImage>

// Small makers of the model's records for the tests.
inline Ovrana::ReportWriter::Format sized(double widthCm, double heightCm = 1)
{
    Ovrana::ReportWriter::Format format;
    format.size = QSizeF(widthCm, heightCm);
    return format;
}

inline Ovrana::ReportWriter::TextContent text(const QString &value)
{
    Ovrana::ReportWriter::TextContent content;
    content.text = value;
    return content;
}

inline QImage filledImage(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so this fill is what makes its
    // content predictable.
    image.fill(colour);
    return image;
}

#endif // TESTS_REPORT_OUTPUT_REPORTCELLS_H
