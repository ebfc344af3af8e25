#ifndef APP_REPORT_MODEL_REPORTRULESHAPES_H
#define APP_REPORT_MODEL_REPORTRULESHAPES_H

#include <QImage>

#include <map>

namespace Ovrana {

class Rule;

// Draws the outlines and names of a picture's measurement rules over the
// picture, as the analysis window shows them: the report shows where each
// rule of its result tables measures. The whole-picture rule has no shape.
void drawRuleShapes(QImage &picture, const std::map<int, Rule *> &rules);

} // namespace Ovrana

#endif
