#ifndef APP_REPORT_MODEL_REPORTPAGERESOURCES_H
#define APP_REPORT_MODEL_REPORTPAGERESOURCES_H

#include <QPixmap>

namespace Ovrana {

// The stand-in pictures of pages that are shown in no scene.
namespace ReportPageResources {
QPixmap coverPagePicture();
QPixmap summaryPagePicture();
QPixmap appendixPagePicture();
} // namespace ReportPageResources

} // namespace Ovrana

#endif
