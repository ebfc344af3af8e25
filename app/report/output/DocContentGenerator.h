#ifndef APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H

namespace Ovrana {

// Writes one report cell into an exported document; owned by its cell.
class DocContentGenerator
{
public:
    virtual ~DocContentGenerator() = default;
};

} // namespace Ovrana

#endif
