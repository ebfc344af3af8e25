// The example pictures offered for a new library, from the "ExamplePic"
// folder beside the program.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/model/materialInfoListModel/ExamplePicInfoListModel.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QFileInfo>

namespace Ovrana {

std::vector<QString> MaterialsMgmt::examplePicturePaths() const
{
    const QDir folder(LocationsSetting::applicationFolder() + QStringLiteral("ExamplePic"));
    std::vector<QString> paths;
    if (!folder.exists())
        return paths;
    // Default filter and order: no hidden entries, by name ignoring case.
    for (const QFileInfo &entry : folder.entryInfoList()) {
        if (entry.isDir())
            continue;
        paths.push_back(entry.filePath().replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    return paths;
}

bool MaterialsMgmt::offerExamplePictures()
{
    auto *model = new ExamplePicInfoListModel(this);
    const std::vector<QString> list = examplePicturePaths();
    if (list.empty())
        return false;
    const QStringList paths(list.begin(), list.end());
    model->setPaths(paths);
    ExamplePicDownloadDlg dialog(model, model->rowCount(), this);
    if (dialog.exec() == 0)
        return false;
    // Every example, whatever is selected in the list.
    return importFiles(paths, nullptr, false);
}

} // namespace Ovrana
