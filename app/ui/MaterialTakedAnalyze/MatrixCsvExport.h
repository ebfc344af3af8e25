#ifndef APP_UI_MATERIALTAKEDANALYZE_MATRIXCSVEXPORT_H
#define APP_UI_MATERIALTAKEDANALYZE_MATRIXCSVEXPORT_H

#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"

#include <QString>

namespace Ovrana {

class IRTakedMaterial;

// The temperature matrix of a radiometric picture as a CSV file: header
// lines, the whole-picture block and one block per rule, as the options
// choose. Numbers use '.' whatever the locale, temperatures and lengths the
// display units, labels the work area's translations.
class MatrixCsvExport
{
public:
    // The picture's file name with its last suffix replaced by ".csv".
    static QString defaultFileName(const QString &pictureFileName);
    // folder + name, with ".csv" added unless the name ends in it (any case).
    static QString targetPath(const QString &folder, const QString &fileName);
    enum Failure { NoFailure, CannotWrite, NoTemperatures };
    // Writes the file of a picture of type 2 or 3. False on any failure,
    // told through `failure`: an unwritable folder or a full disk, or
    // temperatures the picture does not have (no rule 0, a failed
    // conversion, too few values); the target is then left as it was.
    static bool write(IRTakedMaterial *picture, int pictureType, const QString &path,
                      const ExportTempMatrix::OptionRecord &option, Failure *failure = nullptr);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_MATRIXCSVEXPORT_H
