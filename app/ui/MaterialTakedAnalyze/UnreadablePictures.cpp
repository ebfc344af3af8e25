/*
 * Checks a list of picture files before they are opened and sorts them into readable paths and
 * refusal lines. The checks fill one result slot per path, and a second pass in list order then
 * builds both outcomes, so the order of the input survives parallel reading. Later refusals join
 * the same list that message() shortens.
 */
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

namespace Ovrana {

namespace {
constexpr int namedFiles = 5;
}

UnreadablePictures::UnreadablePictures(const std::vector<std::string> &utf8Paths)
{
    // Each file is read as an open reads it: several are read side by side
    // on the pool, so a long list waits about as long as its largest files.
    std::vector<PictureProblem> problems(utf8Paths.size(), PictureProblem::None);
    // A single file is checked on the calling thread, sparing the pool.
    if (utf8Paths.size() == 1) {
        problems[0] = pictureProblem(utf8Paths[0]);
    } else if (!utf8Paths.empty()) {
        std::vector<std::size_t> indices(utf8Paths.size());
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = i;
        // Each call writes its own slot, so no lock is needed; the call returns once the slots are
        // filled.
        QtConcurrent::blockingMap(indices, [&](std::size_t i) { problems[i] = pictureProblem(utf8Paths[i]); });
    }
    for (std::size_t i = 0; i < utf8Paths.size(); ++i) {
        const std::string &path = utf8Paths[i];
        const PictureProblem problem = problems[i];
        if (problem == PictureProblem::None) {
            m_readable.push_back(path);
            m_readableIndices.push_back(i);
            continue;
        }
        refuse(path, reasonText(problem));
    }
}

void UnreadablePictures::refuse(const std::string &utf8Path, const QString &reason)
{
    const QString name = QFileInfo(QString::fromStdString(utf8Path)).fileName();
    // Both values go in with one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    m_refused << tr("CannotOpen%1%2").arg(name, reason);
}

QString UnreadablePictures::reasonText(PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::Missing:
        return tr("TheFileDoesNotExist");
    case PictureProblem::NotAPicture:
        return tr("NotAJpegPicture");
    case PictureProblem::CannotRead:
        return tr("TheFileCannotBeRead");
    case PictureProblem::CannotDecode:
        return tr("TheImageIsDamaged");
    case PictureProblem::DamagedData:
        return tr("ThePictureDataIsDamaged");
    case PictureProblem::None:
        break;
    }
    return QString();
}

QString UnreadablePictures::message() const
{
    QStringList lines = m_refused.mid(0, namedFiles);
    // Seven refused files give five named lines and one that counts the remaining 2.
    if (m_refused.size() > namedFiles)
        lines << tr("AndMoreFiles", nullptr, m_refused.size() - namedFiles);
    return lines.join(QLatin1Char('\n'));
}

} // namespace Ovrana
