#include "tools/report_templates/ShippedTemplateLayouts.h"

#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/DeviceInfoItem.h"
#include "app/report/model/ExpertMeasureItemV2.h"
#include "app/report/model/GlobalMeasureItem.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/TempDiffTableItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextUnitItem.h"

#include <functional>
#include <map>

namespace shippedtemplates {

namespace {

using namespace Ovrana;

// Rows are filled top-down; each cell goes at the end of its row.
class PageFiller
{
public:
    explicit PageFiller(ContentPageItemObj *page)
        : m_page(page)
    {
    }

    template <typename Cell>
    Cell *add(Cell *cell, int row)
    {
        if (!m_page->insertCell(cell, -1, row)) {
            delete cell;
            m_ok = false;
            return nullptr;
        }
        return cell;
    }

    RadiometricCellItem *radiometric(int width, int height, int row)
    {
        RadiometricCellItem *cell = add(new RadiometricCellItem(width, height), row);
        // The first one is the page's main picture and the tables' source.
        if (cell && !m_page->mainRadiometricCell())
            m_page->setMainRadiometricCell(cell);
        return cell;
    }

    // A cell showing data of a picture reads it through the page's main
    // radiometric cell: without the link it stays empty in every report.
    template <typename Cell>
    Cell *linked(Cell *cell, int row)
    {
        Cell *added = add(cell, row);
        if (added && m_page->mainRadiometricCell())
            added->setLinkedPic(m_page->mainRadiometricCell());
        return added;
    }

    // A picture cell beside the thermal picture shows its visible photo.
    void picture(PictureUnitItem *cell, int row, int kind = PictureUnitItem::VisibleImage)
    {
        if (PictureUnitItem *added = linked(cell, row))
            added->setPictureKind(kind);
    }

    // Widens a cell to the full line, keeping its height.
    void wide(ReportCellItem *cell)
    {
        if (cell)
            cell->setWidth(ReportCellItem::toPageSize(QSize(ReportCellItem::MaxGrid, 1)).width());
    }

    // The thermal parameters the rules were measured with: the picture's,
    // and beside them those of the rules measured with values of their
    // own, which cost no room when no rule has any.
    void parameters(int row)
    {
        linked(new GlobalMeasureItem, row);
        linked(new ExpertMeasureItemV2, row);
    }

    void title(int row)
    {
        auto *cell = add(new TextUnitItem(64, 2, 4), row);
        if (cell)
            cell->setTextAlignment(4);
    }

    bool ok() const { return m_ok; }

private:
    ContentPageItemObj *m_page;
    bool m_ok = true;
};

// Every page with a thermal picture lists its rules' temperatures across
// the whole line: at half width the labels ("rule:Maximum temperature")
// wrap and the table doubles its height. Under it stand the parameters the
// rules were measured with, so that no temperature is read against the
// wrong emissivity. The pictures are sized so that a page of a picture
// with six rules, a two-line title and a five-line note still fits its
// sheet.

void doubleRadioAndCommon(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(32, 12, 1);
    fill.picture(new PictureUnitItem(32, 12), 1);
    fill.wide(fill.linked(new TempResTableItem, 2));
    fill.parameters(3);
    fill.add(new NoteItem, 4);
}

void doubleRadiometric(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(32, 10, 1);
    fill.radiometric(32, 10, 1);
    fill.wide(fill.linked(new TempResTableItem, 2));
    fill.linked(new HistogramChartItem(32, 7), 3);
    fill.add(new NoteItem, 3);
    fill.parameters(4);
}

void electricity(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(32, 8, 1);
    fill.picture(new PictureUnitItemV2(32, 8), 1);
    // The conditions and results take the whole line: at half width the
    // conditions' four columns wrap most labels over two or three lines.
    // The conditions show the equipment's entries; the thermal ones are
    // the picture's, in the parameter table, and the user may show the
    // others in the panel.
    auto *conditions = new DeviceInfoItem(DeviceInfoItem::DefaultRows, DeviceInfoItem::Columns);
    fill.wide(fill.linked(conditions, 2));
    // Place, time, device name, picture number, rated and load current.
    constexpr int equipmentEntries = 6;
    for (int key = equipmentEntries; key < DeviceInfoItem::ItemCount; ++key)
        conditions->setRowVisible(key, false);
    fill.wide(fill.linked(new TempResTableItem, 3));
    fill.parameters(4);
    fill.add(new NoteItem, 5);
}

void largeCommon(PageFiller &fill)
{
    fill.title(0);
    fill.add(new PictureUnitItem(64, 28), 1);
    fill.add(new TextUnitItem(64, 8, 4), 2);
}

void largeRadiometric(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(64, 13, 1);
    fill.wide(fill.linked(new TempResTableItem, 2));
    fill.parameters(3);
    fill.add(new NoteItem, 4);
}

void withBackground(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(64, 8, 1);
    fill.picture(new PictureUnitItem(32, 5), 2, PictureUnitItem::ThermalImage);
    fill.picture(new PictureUnitItemV2(32, 5), 2);
    fill.wide(fill.linked(new TempResTableItem, 3));
    fill.parameters(4);
    fill.add(new NoteItem, 5);
}

void temperatureDiff(PageFiller &fill)
{
    fill.title(0);
    fill.radiometric(32, 10, 1);
    fill.picture(new PictureUnitItem(32, 10), 1);
    // The differences take the whole line: their four columns.
    fill.linked(new TempDiffTableItem, 2);
    fill.wide(fill.linked(new TempResTableItem, 3));
    fill.parameters(4);
    fill.add(new NoteItem, 5);
}

} // namespace

bool fillPage(const QString &name, Ovrana::ContentPageItemObj *page)
{
    static const std::map<QString, std::function<void(PageFiller &)>> layouts = {
        {QStringLiteral("DoubleRadioAndCommon"), doubleRadioAndCommon},
        {QStringLiteral("DoubleRadiometric"), doubleRadiometric},
        {QStringLiteral("Electricity"), electricity},
        {QStringLiteral("LargeCommon"), largeCommon},
        {QStringLiteral("LargeRadiometric"), largeRadiometric},
        {QStringLiteral("WithBackground"), withBackground},
        {QStringLiteral("TemperatureDiff"), temperatureDiff},
    };
    const auto found = layouts.find(name);
    if (!page || found == layouts.end())
        return false;
    PageFiller fill(page);
    found->second(fill);
    return fill.ok();
}

} // namespace shippedtemplates
