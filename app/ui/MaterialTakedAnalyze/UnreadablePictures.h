#ifndef APP_UI_MATERIALTAKEDANALYZE_UNREADABLEPICTURES_H
#define APP_UI_MATERIALTAKEDANALYZE_UNREADABLEPICTURES_H

#include "app/control/picfile/PictureReadCheck.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace Ovrana {

// Files asked to be opened for analysis, parted into those that can be
// opened and those that cannot, with the user's text for the latter. Done
// before the working set is touched, so a bad file closes nothing.
class UnreadablePictures
{
    Q_DECLARE_TR_FUNCTIONS(Ovrana::UnreadablePictures)

public:
    explicit UnreadablePictures(const std::vector<std::string> &utf8Paths);

    const std::vector<std::string> &readablePaths() const { return m_readable; }
    // Where the readable paths stand in the list given.
    const std::vector<std::size_t> &readableIndices() const { return m_readableIndices; }
    bool isEmpty() const { return m_refused.isEmpty(); }
    // Names one more file that will not be opened, with the reason.
    void refuse(const std::string &utf8Path, const QString &reason);
    // One line per refused file, naming it and the reason; the first few
    // files only when there are many.
    QString message() const;

    static QString reasonText(PictureProblem problem);

private:
    std::vector<std::string> m_readable;
    std::vector<std::size_t> m_readableIndices;
    QStringList m_refused;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_UNREADABLEPICTURES_H
