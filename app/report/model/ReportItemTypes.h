#ifndef APP_REPORT_MODEL_REPORTITEMTYPES_H
#define APP_REPORT_MODEL_REPORTITEMTYPES_H

namespace Ovrana {

// Scene-item type numbers of the report cells, rows and pages.
namespace ReportItemType {
enum : int {
    Cell = 65792,
    CellWithLinkedPic = 65794,
    Table = 65794,
    Radiometric = 65795,
    PseudoColor = 65796,
    DeviceInfo = 65797,
    InstrumentInfo = 65798,
    Histogram = 65799,
    Picture = 65800,
    Logo = 65801,
    CurveChart = 65805,
    TempDiffTable = 65806,
    Text = 65807,
    TextAnnotation = 65808,
    TempResTable = 65809,
    Note = 65810,
    CoverPageTable = 65811,
    Prompt = 65812,
    InstrumentInfoV2 = 65813,
    DeviceInfoV2 = 65816,
    PictureV2 = 65817,
    Line = 66081,
    Page = 66080,
    CoverPage = 66080,
    SummaryPage = 66081,
    ContentPage = 66082,
    AppendixPage = 66083,
};
}

// Item-type codes of the page stream and the cell factory.
namespace ReportItemCode {
enum : int {
    None = 0,
    Table = 2,
    Radiometric = 3,
    DeviceInfo = 5,
    InstrumentInfo = 6,
    TempDiffTable = 14,
    Text = 15,
    TextAnnotation = 16,
    TempResTable = 17,
    Note = 18,
    InstrumentInfoV2 = 21,
    DeviceInfoV2 = 24,
};
}

} // namespace Ovrana

#endif
