#ifndef OVRANA_PDFJOINER_H
#define OVRANA_PDFJOINER_H

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace Ovrana {

// Joins PDF files into one: the pages of every file in the order they were
// appended, each file's objects numbered anew. The first file gives the
// catalog and the document information. Page contents, pictures and fonts
// are copied byte for byte; only object references are rewritten.
//
// Reads classic cross-reference tables, as Qt's PDF writer makes them;
// files with cross-reference streams or incremental updates are refused.
class PdfJoiner
{
public:
    PdfJoiner();
    ~PdfJoiner();
    PdfJoiner(const PdfJoiner &) = delete;
    PdfJoiner &operator=(const PdfJoiner &) = delete;

    // Reads one file and keeps its pages for the join; false, with
    // errorString(), when the bytes are not a PDF it can read. A refused
    // file leaves what was appended before untouched.
    bool append(const QByteArray &pdf);

    int fileCount() const;
    int pageCount() const;

    // The joined file; empty when nothing was appended.
    QByteArray joined() const;

    QString errorString() const;

    struct Value;
    struct Source;

private:
    std::vector<std::unique_ptr<Source>> m_sources;
    QString m_error;
};

} // namespace Ovrana

#endif // OVRANA_PDFJOINER_H
