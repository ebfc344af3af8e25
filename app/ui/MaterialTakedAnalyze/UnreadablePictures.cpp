#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"

#include <QFileInfo>

namespace Ovrana {

namespace {
constexpr int namedFiles = 3;
}

UnreadablePictures::UnreadablePictures(const std::vector<std::string> &utf8Paths)
{
    for (const std::string &path : utf8Paths) {
        const PictureProblem problem = pictureProblem(path);
        if (problem == PictureProblem::None) {
            m_readable.push_back(path);
            continue;
        }
        const QString name = QFileInfo(QString::fromStdString(path)).fileName();
        m_refused << tr("CannotOpen%1%2").arg(name, reasonText(problem));
    }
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
    case PictureProblem::None:
        break;
    }
    return QString();
}

QString UnreadablePictures::message() const
{
    QStringList lines = m_refused.mid(0, namedFiles);
    if (m_refused.size() > namedFiles)
        lines << tr("AndMoreFiles%1").arg(m_refused.size() - namedFiles);
    return lines.join(QLatin1Char('\n'));
}

} // namespace Ovrana
