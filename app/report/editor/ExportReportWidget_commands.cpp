#include "app/report/editor/ExportReportWidget.h"

namespace Ovrana {

void ExportReportWidget::buildUnitToolBar()
{
}

void ExportReportWidget::buildMenus()
{
}

void ExportReportWidget::connectCommands()
{
}

void ExportReportWidget::onAddTextUnitItem()
{
}

void ExportReportWidget::onAddRadiometricCellItem()
{
}

void ExportReportWidget::onAddTextAnnotationItem()
{
}

void ExportReportWidget::onAddNoteItem()
{
}

void ExportReportWidget::onAddHistogramChartItem()
{
}

void ExportReportWidget::onAddCurveChartItem()
{
}

void ExportReportWidget::onAddTempDifferentTable()
{
}

void ExportReportWidget::onAddTempMeasureResTableItem()
{
}

void ExportReportWidget::onAddDeviceInfoItem()
{
}

void ExportReportWidget::onAddInstrumentItem()
{
}

void ExportReportWidget::onAddPictureCellItem()
{
}

void ExportReportWidget::onAddGlobalMeasureItem()
{
}

void ExportReportWidget::onAddExpertMeasureItem()
{
}

void ExportReportWidget::onAddLogoItem()
{
}

void ExportReportWidget::onDeleteSelectedItem()
{
}

void ExportReportWidget::onSetChiefCell()
{
}

void ExportReportWidget::onAddBlankPage()
{
}

void ExportReportWidget::onAddCoverPage()
{
}

void ExportReportWidget::onAddSummaryPage()
{
}

void ExportReportWidget::onAddAppendixPage()
{
}

void ExportReportWidget::onAddPageWithTemplate()
{
}

void ExportReportWidget::onDeleteSelectedEntryItem()
{
}

void ExportReportWidget::onModifyReportTemplate()
{
}

void ExportReportWidget::onReportTemplateSelected(QStandardItem *pTemplateItem)
{
    Q_UNUSED(pTemplateItem)
}

void ExportReportWidget::onSavaAsTemplate()
{
}

void ExportReportWidget::onExportDocument()
{
}

void ExportReportWidget::onGenerateOnePageFinished(bool bIsSuccessed)
{
    Q_UNUSED(bIsSuccessed)
}

void ExportReportWidget::onGenerateReportFinished(bool bIsSuccessed, const QString &filePath)
{
    Q_UNUSED(bIsSuccessed)
    Q_UNUSED(filePath)
}

} // namespace Ovrana
