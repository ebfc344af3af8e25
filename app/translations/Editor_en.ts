<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutClass</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>OfflineImageParsingLktJktvOk</source>
        <translation>Offline image parsing</translation>
    </message>
    <message>
        <source>DualOpticalFusionLibqNFhQnmq</source>
        <translation>Dual-light fusion library</translation>
    </message>
    <message>
        <source>LumivorLibraryVersionODRisjtaLt</source>
        <translation>Image processing library</translation>
    </message>
    <message>
        <source>ColorAlarmLibraryVerEVgefUgW</source>
        <translation>Colour alarm library</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeUiHhbPCS</source>
        <translation>Temperature measurement library</translation>
    </message>
    <message>
        <source>OpenSourceLicense</source>
        <translation>Open source licences</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>KorvessaCopyrightNoticeLine</source>
        <translation>Copyright © The Korvessa developers. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>AlignSettingWidget</name>
    <message>
        <source>Alignment</source>
        <translation>Alignment</translation>
    </message>
</context>
<context>
    <name>AllCollectionRename</name>
    <message>
        <source>AllCollectionRename</source>
        <translation>Rename library folder</translation>
    </message>
</context>
<context>
    <name>AnnotationWidget</name>
    <message>
        <source>AnnotationWidget</source>
        <translation>Remark filter</translation>
    </message>
</context>
<context>
    <name>CheckBoxDialogWithButton</name>
    <message>
        <source>CheckBoxDialogWithButton</source>
        <translation>Question</translation>
    </message>
</context>
<context>
    <name>ChooseHotPicDialog</name>
    <message>
        <source>ChooseHotPicDialog</source>
        <translation>Choose heat picture</translation>
    </message>
</context>
<context>
    <name>ChoosePictureWgt</name>
    <message>
        <source>ChoosePictureWgt</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>ChoosePictureWgtWithLabel</name>
    <message>
        <source>ChoosePictureWgtWithLabel</source>
        <translation>Choose picture</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>ChooseTemplateDialog</name>
    <message>
        <source>ChooseTemplateDialog</source>
        <translation>Choose a template</translation>
    </message>
    <message>
        <source>TheCoverPagekICbwtNWrg</source>
        <translation>Cover page</translation>
    </message>
    <message>
        <source>SummaryPageYqpmBgbduR</source>
        <translation>Summary page</translation>
    </message>
    <message>
        <source>ContentPageCCPCRbKUtr</source>
        <translation>Content page</translation>
    </message>
    <message>
        <source>TheAppendixOnPageClDleEvaGt</source>
        <translation>Appendix page</translation>
    </message>
    <message>
        <source>RememberToChoosevfMifqfTWn</source>
        <translation>Remember my choice</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ColorTagOperate</name>
    <message>
        <source>ColorTagOperate</source>
        <translation>Colour tag</translation>
    </message>
</context>
<context>
    <name>CoverPageTableConfigUI</name>
    <message>
        <source>CoverPageTableConfigUI</source>
        <translation>Cover table</translation>
    </message>
    <message>
        <source>TextRemarksUnitConfiAKNDkoQj</source>
        <translation>Cover table settings</translation>
    </message>
</context>
<context>
    <name>CreateMaterialLibDlg</name>
    <message>
        <source>CreateMaterialLibDlg</source>
        <translation>New Library</translation>
    </message>
</context>
<context>
    <name>CurveChartItemConfig</name>
    <message>
        <source>CurveChartItemConfig</source>
        <translation>Line temperature chart settings</translation>
    </message>
    <message>
        <source>LineTemperatureChartCanOSjJE</source>
        <translation>Line temperature chart</translation>
    </message>
</context>
<context>
    <name>CustomDialog</name>
    <message>
        <source>CustomDialog</source>
        <translation>Choose collection</translation>
    </message>
</context>
<context>
    <name>DeviceInfoConfigUI</name>
    <message>
        <source>DeviceInformationUniCPdiJPSv</source>
        <translation>Device information</translation>
    </message>
    <message>
        <source>DeviceInfoConfigUI</source>
        <translation>DeviceInfoConfigUI</translation>
    </message>
</context>
<context>
    <name>DockHeader</name>
    <message>
        <source>Form</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>EditorMainFrameClass</name>
    <message>
        <source>EditorMainFrame</source>
        <translation>Korvessa</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>File</translation>
    </message>
    <message>
        <source>HfJFGcBWkXoxRVXSW</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>ContentFPJWQHEQ</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>SetUpThekMNhqVNpTSQdmusJ</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>EmptyMaterialLibView</name>
    <message>
        <source>EmptyMaterialLibView</source>
        <translation>Empty library</translation>
    </message>
</context>
<context>
    <name>ExamplePicDownloadDlg</name>
    <message>
        <source>ExamplePicDownloadDlg</source>
        <translation>Example pictures</translation>
    </message>
</context>
<context>
    <name>ExpertMeasureConfigUI</name>
    <message>
        <source>ExpertMeasureConfigUI</source>
        <translation>Expert measurement</translation>
    </message>
    <message>
        <source>ExpertTemperatureMeaTTyPeECT</source>
        <translation>Expert temperature measurement</translation>
    </message>
</context>
<context>
    <name>ExportDocumentDialog</name>
    <message>
        <source>ExportDocumentDialog</source>
        <translation>Export document</translation>
    </message>
    <message>
        <source>ExportToYeLBdXmis</source>
        <translation>Export to</translation>
    </message>
    <message>
        <source>TheFileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>SavingPath</source>
        <translation>Save in</translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>FeedbackhiicnNpIpOiwscvV</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ScanleewlmQNam</source>
        <translation>Scan the code to contact us:</translation>
    </message>
    <message>
        <source>FeedbackDialog</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>DearUserstbxzVCnShbAVtNDf</source>
        <translation>Dear user,</translation>
    </message>
    <message>
        <source>ImSorryForTheTroubleORMEhkpw</source>
        <translation>We are sorry for the trouble. Please tell us what went wrong, and we will help you as soon as we can.</translation>
    </message>
    <message>
        <source>FeedbackChannelsBaiBzkeZEHJE</source>
        <translation>Feedback channel:</translation>
    </message>
</context>
<context>
    <name>FilterStateWidget</name>
    <message>
        <source>FilterStateWidget</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>GlobalMeasureConfigUI</name>
    <message>
        <source>GlobalMeasureConfigUI</source>
        <translation>Global measurement</translation>
    </message>
    <message>
        <source>GlobalTemperatureMeaDGMddxSv</source>
        <translation>Global temperature measurement</translation>
    </message>
</context>
<context>
    <name>HistogramChartConfigUI</name>
    <message>
        <source>HistogramChartConfigUI</source>
        <translation>Temperature histogram settings</translation>
    </message>
    <message>
        <source>TemperatureHistogramlLMXYwZN</source>
        <translation>Temperature histogram</translation>
    </message>
    <message>
        <source>GroupNumberiTRqXMomM</source>
        <translation>Number of groups</translation>
    </message>
</context>
<context>
    <name>InfraredDiagramClass</name>
    <message>
        <source>InfraredDiagram</source>
        <translation>Infrared diagram</translation>
    </message>
</context>
<context>
    <name>InstrumentInfoConfigUI</name>
    <message>
        <source>InstrumentInformatiodnrtMdQH</source>
        <translation>Instrument information</translation>
    </message>
    <message>
        <source>InstrumentInfoConfigUI</source>
        <translation>InstrumentInfoConfigUI</translation>
    </message>
</context>
<context>
    <name>LocalFileToolBar</name>
    <message>
        <source>LocalFileToolBar</source>
        <translation>Local path bar</translation>
    </message>
</context>
<context>
    <name>LocalFileView</name>
    <message>
        <source>LocalFileView</source>
        <translation>Local Files</translation>
    </message>
</context>
<context>
    <name>LocalTabPreview</name>
    <message>
        <source>LocalTabPreview</source>
        <translation>Local Folders</translation>
    </message>
</context>
<context>
    <name>LogoConfigUI</name>
    <message>
        <source>LogoConfigUI</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>LOGOUnitConfiguratioBUKnNLGz</source>
        <translation>Logo cell settings</translation>
    </message>
</context>
<context>
    <name>MaterialLibInfoDlg</name>
    <message>
        <source>MaterialLibInfoDlg</source>
        <translation>Library information</translation>
    </message>
</context>
<context>
    <name>MaterialsMgmt</name>
    <message>
        <source>MaterialsMgmt</source>
        <translation>Picture library</translation>
    </message>
</context>
<context>
    <name>MgmtStatusBar</name>
    <message>
        <source>MgmtStatusBar</source>
        <translation>Library status bar</translation>
    </message>
</context>
<context>
    <name>MgmtTabPreview</name>
    <message>
        <source>MgmtTabPreview</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>AllButton</source>
        <translation>All pictures</translation>
    </message>
    <message>
        <source>ManagedButton</source>
        <translation>Managed</translation>
    </message>
    <message>
        <source>UnManagedButton</source>
        <translation>Unmanaged</translation>
    </message>
    <message>
        <source>TrashButton</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>collectionsLabel</source>
        <translation>Collections</translation>
    </message>
</context>
<context>
    <name>MgmtToolBar</name>
    <message>
        <source>MgmtToolBar</source>
        <translation>Library tool bar</translation>
    </message>
</context>
<context>
    <name>NoteItemConfigUI</name>
    <message>
        <source>NoteItemConfigUI</source>
        <translation>Note settings form</translation>
    </message>
    <message>
        <source>CommentOnUnitParametFEFRYrdP</source>
        <translation>Note settings</translation>
    </message>
</context>
<context>
    <name>Ovrana::AdvancedEditDialog</name>
    <message>
        <source>SeniorEditornOlyJLpXlj</source>
        <translation>Advanced editing</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>HistogramDCU1YPEP</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>NormalMode</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PreviewIRIEBBQwAcbmGwE</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>RestoreTheDefaultFIA896K7</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>AdvancedEditDialog</source>
        <translation>Image adjustment</translation>
    </message>
    <message>
        <source>TheImageToAdjust</source>
        <translation>Image adjustment</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>SharpeningCoefficienKslkxUC</source>
        <translation>Sharpening</translation>
    </message>
    <message>
        <source>ImagingAlgorithmwfZOGqXhQX</source>
        <translation>Imaging algorithm</translation>
    </message>
    <message>
        <source>ImageEnhancement</source>
        <translation>Image enhancement</translation>
    </message>
    <message>
        <source>DigitalNoiseReduction</source>
        <translation>Digital noise reduction</translation>
    </message>
    <message>
        <source>NoiseReductionLevel</source>
        <translation>Noise reduction level</translation>
    </message>
</context>
<context>
    <name>Ovrana::AllCollectionRename</name>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>NameCanNotBeEmpty</source>
        <translation>The name cannot be empty.</translation>
    </message>
    <message>
        <source>TheNameAlreadyExists</source>
        <translation>The name already exists.</translation>
    </message>
    <message>
        <source>RenameFailedjTPJxaxxtS</source>
        <translation>Renaming failed.</translation>
    </message>
</context>
<context>
    <name>Ovrana::AnalysisResultDock</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>QIZEhxibNRaGfLpRe</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>BKvSIaxQszNcmxCtfJ</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>ZdYeZEGPIxoeKEJNMQ</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>AnalysisResultDock</source>
        <translation>Measurement results</translation>
    </message>
    <message>
        <source>ABDZsdeJTXySjDhaaX</source>
        <translation>Rule: %1</translation>
    </message>
    <message>
        <source>RuleTemperatureHistoneEAoyZu</source>
        <translation>%1 temperature histogram</translation>
    </message>
    <message>
        <source>YZTWVmTrJVqAjvUBFo</source>
        <translation>How the temperatures of the rule&apos;s pixels spread over equal temperature groups, in per cent of the pixels.</translation>
    </message>
    <message>
        <source>RuleLineTemperatureGNSmJzIvQ</source>
        <translation>%1 line temperature curve</translation>
    </message>
    <message>
        <source>TheTemperatureValueOxiKOuwKg</source>
        <translation>The temperature value of each point along the line, from its start to its end.</translation>
    </message>
</context>
<context>
    <name>Ovrana::AnnotationWidget</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ThereIsNoCommentFlAreIyjgF</source>
        <translation>No remark</translation>
    </message>
    <message>
        <source>HaveCommentsRezhoUMIdR</source>
        <translation>With a text remark</translation>
    </message>
    <message>
        <source>EnterTheFuzzySearchKBDvEVZNN</source>
        <translation>Part of the remark text</translation>
    </message>
</context>
<context>
    <name>Ovrana::AppendixPageItemObj</name>
    <message>
        <source>TheAppendixavnZVCTDtc</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>TheAppendixOnPageClDleEvaGt</source>
        <translation>Appendix page</translation>
    </message>
</context>
<context>
    <name>Ovrana::ChartSettingDialog</name>
    <message>
        <source>ChartSettingDialog</source>
        <translation>Chart settings</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>Ovrana::CheckBoxDialogWithButton</name>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ovrana::ChooseHotPicDialog</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PleaseSelectAHeatMapCkUZhqEZ</source>
        <translation>Please select a heat map</translation>
    </message>
    <message>
        <source>PleaseEnterTheNameForSearch</source>
        <translation>Enter a name to search</translation>
    </message>
</context>
<context>
    <name>Ovrana::ChoosePictureWgt</name>
    <message>
        <source>SelectUploadMaterial</source>
        <translation>Select a picture to upload</translation>
    </message>
</context>
<context>
    <name>Ovrana::ChooseTemplateDialog</name>
    <message>
        <source>SelectATemplatekGLqLDTndD</source>
        <translation>Select a template</translation>
    </message>
    <message>
        <source>RememberThatTheSelecizMVYcep</source>
        <translation>Remember this choice? New reports will then use it without asking. You can change it in the preferences.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ConfirmDeletingThisTemplate</source>
        <translation>Delete this template?</translation>
    </message>
</context>
<context>
    <name>Ovrana::CollectionDelegate</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>SOWyhvdKINcvnmHUcG</source>
        <translation>The name is already taken. Use &quot;%1&quot; instead?</translation>
    </message>
    <message>
        <source>ANameHasAtMost%1Characters</source>
        <translation>A name has at most %1 characters.</translation>
    </message>
    <message>
        <source>NotAcceptedInAName%1</source>
        <translation>Not accepted in a name: %1. A name takes the letters A to Z and a to z, digits, Chinese characters, spaces and . ( ) ~ ^ ! % { } # @ $ - _</translation>
    </message>
</context>
<context>
    <name>Ovrana::ColorTagOperate</name>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
</context>
<context>
    <name>Ovrana::ContentPageItemObj</name>
    <message>
        <source>NoTemplateChBGpSGtxX</source>
        <translation>No template</translation>
    </message>
</context>
<context>
    <name>Ovrana::CoverPageItemObj</name>
    <message>
        <source>UNSYYxIqvVuFstZGm</source>
        <translation>Infrared Inspection Report</translation>
    </message>
    <message>
        <source>TheCoverPagekICbwtNWrg</source>
        <translation>Cover page</translation>
    </message>
</context>
<context>
    <name>Ovrana::CreateMaterialLibDlg</name>
    <message>
        <source>DetermineYTtNUlSLQD</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PleaseCreateTheReposVZUKTdJA</source>
        <translation>Please create a picture library</translation>
    </message>
    <message>
        <source>QuicklyGeneratesACopmegIYLXc</source>
        <translation>%1 keeps your pictures in a library folder of their own. Give the library a name and choose where its folder goes; %2 creates it there.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>LocationSLYKJQ8Q</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>PleaseEnterName</source>
        <translation>Please enter a name</translation>
    </message>
    <message>
        <source>CDiskOrDesktopIsNotReJBpkQX</source>
        <translation>The system disk and the desktop are not recommended</translation>
    </message>
    <message>
        <source>ThePathIsInvalid</source>
        <translation>The path is invalid</translation>
    </message>
    <message>
        <source>TheNewMaterialLibrarqjdvNcjR</source>
        <translation>The new library folder already exists and is not empty</translation>
    </message>
</context>
<context>
    <name>Ovrana::CurveWidget</name>
    <message>
        <source>CurveWidget</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>AHbBcAzq</source>
        <translation>Temperature (%1)</translation>
    </message>
</context>
<context>
    <name>Ovrana::CustomDialog</name>
    <message>
        <source>NewMaterialSetQaqrkuOqbv</source>
        <translation>New collection</translation>
    </message>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PleaseSelectASetOfMarJqnSwW</source>
        <translation>Choose a collection</translation>
    </message>
    <message>
        <source>NumberOfSelectedMatettqhtieq</source>
        <translation>Pictures in the chosen collection: %1</translation>
    </message>
</context>
<context>
    <name>Ovrana::DesktopOpening</name>
    <message>
        <source>FolderNotShownProgramMissing</source>
        <translation>&quot;%1&quot; cannot be shown: %2, the program that opens folders, could not be started. Install a file manager and try again.</translation>
    </message>
    <message>
        <source>FolderNotShownProgramCrashed</source>
        <translation>&quot;%1&quot; cannot be shown: %2, the program that opens folders, stopped unexpectedly.</translation>
    </message>
    <message>
        <source>FolderNotShownProgramFailed</source>
        <translation>&quot;%1&quot; cannot be shown: %2, the program that opens folders, ended with error code %3.</translation>
    </message>
    <message>
        <source>FileNotOpenedProgramMissing</source>
        <translation>&quot;%1&quot; cannot be opened: %2, the program that opens files, could not be started. Install a program for this kind of file and try again.</translation>
    </message>
    <message>
        <source>FileNotOpenedProgramCrashed</source>
        <translation>&quot;%1&quot; cannot be opened: %2, the program that opens files, stopped unexpectedly.</translation>
    </message>
    <message>
        <source>FileNotOpenedProgramFailed</source>
        <translation>&quot;%1&quot; cannot be opened: %2, the program that opens files, ended with error code %3.</translation>
    </message>
    <message>
        <source>Path%1IsNoLongerThere</source>
        <translation>%1 cannot be opened: it is no longer there.</translation>
    </message>
</context>
<context>
    <name>Ovrana::DeviceInfoWgt</name>
    <message>
        <source>AccordingToItemYQVaqjdvcZ</source>
        <translation>Values to list</translation>
    </message>
</context>
<context>
    <name>Ovrana::DeviceMoreInfoTip</name>
    <message>
        <source>DeviceMoreInfoTip</source>
        <translation>Device information</translation>
    </message>
    <message>
        <source>TheSerialNumberuFqfkekG</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>EquipmentModel</source>
        <translation>Device model</translation>
    </message>
</context>
<context>
    <name>Ovrana::DialogAbout</name>
    <message>
        <source>QBZjHyJHmsJHnsBnOr</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PromptU8IQO549</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>OpeningTheOpenSourceZtrbPwwO</source>
        <translation>The open source licences could not be opened.</translation>
    </message>
</context>
<context>
    <name>Ovrana::DoubleSliderRuler</name>
    <message>
        <source>DoubleSliderRuler</source>
        <translation>Level and span</translation>
    </message>
</context>
<context>
    <name>Ovrana::EditorMainFrame</name>
    <message>
        <source>SettingsCannotBeSaved%1</source>
        <translation>Settings cannot be saved: %1 cannot be written. Settings changed now will not be kept.</translation>
    </message>
    <message>
        <source>MaterialManagement</source>
        <translation>Picture library</translation>
    </message>
    <message>
        <source>MaterialAnalysisFVDWaXdAy</source>
        <translation>Picture analysis</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>OpeningUserManualFaiLoqtGRv</source>
        <translation>The user manual could not be opened.</translation>
    </message>
</context>
<context>
    <name>Ovrana::EmptyMaterialLibView</name>
    <message>
        <source>ClickOnThisAreaOrDraxUiICVSg</source>
        <translation>Click this area or drag pictures here to import them</translation>
    </message>
    <message>
        <source>YouCanImportSingleFiKJSGfMQk</source>
        <translation>You can import single files or several at once; JPEG pictures (.jpg, .jpeg) are supported.</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExamplePicDownloadDlg</name>
    <message>
        <source>DownloadSampleFigureDfirdTUQ</source>
        <translation>Add example pictures</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>CurrentlySampleIsAvaEdxjNoXj</source>
        <translation>
            <numerusform>%n example picture is available.</numerusform>
            <numerusform>%n example pictures are available.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ovrana::ExpertMeasureWgt</name>
    <message>
        <source>AccordingToItemYQVaqjdvcZ</source>
        <translation>Values to list</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExportDocumentDialog</name>
    <message>
        <source>ExportDocumentQcZErtiIMt</source>
        <translation>Export document</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CElLgftGZHfZCkKcPt</source>
        <translation>ODT document (%1)</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>AHbBcAzq</source>
        <translation> document (%1)</translation>
    </message>
    <message>
        <source>SavingPath</source>
        <translation>Folder to save in</translation>
    </message>
    <message>
        <source>UNSYYxIqvVuFstZGm</source>
        <translation>Infrared Inspection Report</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>This field cannot be empty</translation>
    </message>
    <message>
        <source>KUIRSmftAqGiqiBO</source>
        <translation>The folder does not exist and cannot be created</translation>
    </message>
    <message>
        <source>DirectoryWritesWithovNBIbbtM</source>
        <translation>The folder cannot be written to</translation>
    </message>
    <message>
        <source>InsufficientDiskSpacevbnDqtcm</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>TheFileIsOpenedPleaseCloseItAndTryAgain</source>
        <translation>The file is open in another program. Please close it and try again.</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>ChooseThePathrvTIdySvPfnjVtV</source>
        <translation>Choose a folder</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExportFolderChecks</name>
    <message>
        <source>TheSavePathCannotBeEriGCTdR</source>
        <translation>The save location cannot be empty</translation>
    </message>
    <message>
        <source>TheFolderWhereTheFilbLZbJdjV</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>DirectoryWritesWithovNBIbbtM</source>
        <translation>The folder cannot be written to</translation>
    </message>
    <message>
        <source>InsufficientDiskSpacevbnDqtcm</source>
        <translation>Not enough disk space</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExportPicDialog</name>
    <message>
        <source>VisibleImageNameWPEBTfRMHVE</source>
        <translation>Visible image name</translation>
    </message>
    <message>
        <source>ThermalImageNamermvKywjGeRvm</source>
        <translation>Thermal image name</translation>
    </message>
    <message>
        <source>DerivedTypeqNblxPyRgNqhwhD</source>
        <translation>Export type</translation>
    </message>
    <message>
        <source>ImageFileNameZoSTjJZAIZKeexd</source>
        <translation>Image file name</translation>
    </message>
    <message>
        <source>CapturePath</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>ExportPicture</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ThermalAndVisibleImaEPfhiJIh</source>
        <translation>Thermal and visible images</translation>
    </message>
    <message>
        <source>OnlyThermalImagesCtKvLGdEfQV</source>
        <translation>Thermal image only</translation>
    </message>
    <message>
        <source>VisibleImageOnlyRpJMtIiYYssj</source>
        <translation>Visible image only</translation>
    </message>
    <message>
        <source>ChooseThePathrvTIdySvPfnjVtV</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>PromptU8IQO549</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>TheFilePathIsTooLong</source>
        <translation>The folder path is too long</translation>
    </message>
    <message>
        <source>TheFileNameCannotBeEswZZNxhZ</source>
        <translation>The file name cannot be empty</translation>
    </message>
    <message>
        <source>IllegalSpace5OHVM57N</source>
        <translation>The name cannot be blank</translation>
    </message>
    <message>
        <source>A file name can&apos;t contain any of the following characters:\/:*?&quot;&lt;&gt;|</source>
        <translation>A file name can&apos;t contain any of the following characters: \ / : * ? &quot; &lt; &gt; |</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExportReportWidget</name>
    <message>
        <source>ReportNotWrittenBecause</source>
        <translation>The report could not be written: %1</translation>
    </message>
    <message>
        <source>ReportNotWritten</source>
        <translation>The report could not be written.</translation>
    </message>
    <message>
        <source>NoPageAuFSwezyod</source>
        <translation>No pages</translation>
    </message>
    <message>
        <source>ANewPageVmvaKlxPBK</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>PictureAnalysisACvRnfqDWg</source>
        <translation>Analysing pictures</translation>
    </message>
    <message>
        <source>GenerateTheDocumentBtpqqgKTQw</source>
        <translation>Generating the document</translation>
    </message>
    <message>
        <source>ThereIsNoHeatcOvjWepmcj</source>
        <translation>No thermal picture</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>UnsavedDataWillBeLosvfxLfsck</source>
        <translation>Unsaved report changes will be lost. Leave the report anyway?</translation>
    </message>
    <message>
        <source>TextUnitdwNzrAODcb</source>
        <translation>Text unit</translation>
    </message>
    <message>
        <source>HeatMapUnitDoDsbuotAQ</source>
        <translation>Heat map unit</translation>
    </message>
    <message>
        <source>ImageUnitTMdjPmfraW</source>
        <translation>Picture unit</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeoeNxENYR</source>
        <translation>Temperature measurement results</translation>
    </message>
    <message>
        <source>TheTextRemarksMRIZhdaCec</source>
        <translation>Text remarks</translation>
    </message>
    <message>
        <source>AnnotationmbZXFoJNyH</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>TemperatureMeasuremedPYAyjtL</source>
        <translation>Temperature measurement parameters</translation>
    </message>
    <message>
        <source>GlobalTemperatureMeaqtUaepwX</source>
        <translation>Global temperature measurement</translation>
    </message>
    <message>
        <source>ExpertTemperatureMeauLYJtgMv</source>
        <translation>Expert temperature measurement</translation>
    </message>
    <message>
        <source>InformationUnitFhtPLroZLI</source>
        <translation>Information unit</translation>
    </message>
    <message>
        <source>InstrumentInformatioSOxTxMai</source>
        <translation>Instrument information</translation>
    </message>
    <message>
        <source>EquipmentInformationxxQdFXbB</source>
        <translation>Equipment information</translation>
    </message>
    <message>
        <source>TemperatureCurvetpRaHRmPvmtt</source>
        <translation>Temperature curve</translation>
    </message>
    <message>
        <source>TheGraphUnitxUcbrtXSe</source>
        <translation>Chart unit</translation>
    </message>
    <message>
        <source>GrayHistogramPaRPwLlfzV</source>
        <translation>Grey-level histogram</translation>
    </message>
    <message>
        <source>TemperatureDifferencQANHjNH</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>TheLogoDdNvwqItqY</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>ANewPage</source>
        <translation>New page</translation>
    </message>
    <message>
        <source>BlankPagesIqgddfjjxK</source>
        <translation>Blank page</translation>
    </message>
    <message>
        <source>ContentPageCCPCRbKUtr</source>
        <translation>Content page</translation>
    </message>
    <message>
        <source>ModifyReportTemplatejDMHlrPH</source>
        <translation>Change report template</translation>
    </message>
    <message>
        <source>SetToMasteraJqzDMQoNx</source>
        <translation>Set as main picture</translation>
    </message>
    <message>
        <source>DeletingAReportUnitqmtyTSHMMu</source>
        <translation>Delete unit</translation>
    </message>
    <message>
        <source>TheCoverPagekICbwtNWrg</source>
        <translation>Cover page</translation>
    </message>
    <message>
        <source>SummaryPageYqpmBgbduR</source>
        <translation>Summary page</translation>
    </message>
    <message>
        <source>TheAppendixOnPageClDleEvaGt</source>
        <translation>Appendix page</translation>
    </message>
    <message>
        <source>DeleteThePageokyTZzoiBS</source>
        <translation>Delete page</translation>
    </message>
    <message>
        <source>SaveAsATemplateVJKEhjUUWj</source>
        <translation>Save as template</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ExportDocumentQcZErtiIMt</source>
        <translation>Export document</translation>
    </message>
    <message>
        <source>AddTheUnitQyqiHVoBzp</source>
        <translation>Add unit</translation>
    </message>
    <message>
        <source>TheNumberOfPagesReacdKgLnecV</source>
        <translation>The number of pages has reached the limit</translation>
    </message>
    <message>
        <source>ContentPageLimitIsPlxYiUWCST</source>
        <translation>A report holds at most %1 content pages.</translation>
    </message>
    <message>
        <source>AreYouSureYouWantToDCGmTBKTB</source>
        <translation>Are you sure you want to delete the page?</translation>
    </message>
    <message>
        <source>DeletedPageDataCannoTkfVBGlJ</source>
        <translation>Deleted pages cannot be restored.</translation>
    </message>
    <message>
        <source>TheTemplateWillBecomcKOCZYhA</source>
        <translation>The template will be replaced</translation>
    </message>
    <message>
        <source>AfterSwitchingTheCurpGjXIZcA</source>
        <translation>After switching, the content of the current page is replaced by the template.</translation>
    </message>
    <message>
        <source>SaveFailedNJOLQ1E0</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>TemplateSavedSuccessfully</source>
        <translation>Template saved</translation>
    </message>
    <message>
        <source>TemplateNotApplied</source>
        <translation>Template not applied</translation>
    </message>
    <message>
        <source>TheTemplate%1CouldNotBeReadThePageIsUnchanged</source>
        <translation>The template &quot;%1&quot; could not be read. The page was left as it was.</translation>
    </message>
    <message>
        <source>InvalidFormatKVIDANEx</source>
        <translation>Invalid format</translation>
    </message>
    <message>
        <source>FileFormatNotSupported</source>
        <translation>This file format is not supported.</translation>
    </message>
    <message>
        <source>ExportingFailed</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>ExportSuccessful </source>
        <translation>Export successful</translation>
    </message>
    <message>
        <source>WrittenWithoutPictures</source>
        <translation>Written without pictures</translation>
    </message>
    <message numerus="yes">
        <source>ReportLacksPictures%1</source>
        <translation>
            <numerusform>The report was written, but the picture %1 could not be read and is not printed in it.</numerusform>
            <numerusform>The report was written, but the pictures %1 could not be read and are not printed in it.</numerusform>
        </translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>SwitchingTheReportTergRgSXDK</source>
        <translation>Switching the report template rebuilds the cover, the summary, the appendix and every page with a picture from the new template; changes made on them are lost. Pages without a picture keep their content. Continue?</translation>
    </message>
    <message>
        <source>TheTemplate%1CouldNotBeReadNoPageWasAdded</source>
        <translation>The template &quot;%1&quot; could not be read. No page was added.</translation>
    </message>
    <message>
        <source>TheTemplate%1IsGoneNoPageWasAdded</source>
        <translation>The template &quot;%1&quot; is no longer there. No page was added.</translation>
    </message>
    <message>
        <source>TheTemplate%1CouldNotBeReadTheReportIsUnchanged</source>
        <translation>The template &quot;%1&quot; could not be read. The report was left as it was.</translation>
    </message>
    <message>
        <source>TheTemplate%1CouldNotBeReadNorAnyOther</source>
        <translation>The template &quot;%1&quot; could not be read, nor could any shipped template: the content pages are empty.</translation>
    </message>
    <message>
        <source>TheTemplate%1CouldNotBeReadTheReportUses%2</source>
        <translation>The template &quot;%1&quot; could not be read. The report was made with the template &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>TheTemplate%1IsGoneNorCanAnyOtherBeRead</source>
        <translation>The template &quot;%1&quot; is no longer there, and no shipped template could be read: the content pages are empty.</translation>
    </message>
    <message>
        <source>TheTemplate%1IsGoneTheReportUses%2</source>
        <translation>The template &quot;%1&quot; is no longer there. The report was made with the template &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>TheTemplate%1HasNoThermalPictureCellThePicturesAreKept</source>
        <translation>The template &quot;%1&quot; has no cell for a thermal picture, so the report&apos;s pages show no picture. Each page keeps its picture: choose a template with a thermal picture in Change report template to show them again.</translation>
    </message>
    <message>
        <source>TheTemplate%1HasNoThermalPictureCellThePictureIsKept</source>
        <translation>The template &quot;%1&quot; has no cell for a thermal picture, so this page shows no picture. The page keeps its picture: use Replace the template to give it one with a thermal picture and show it again.</translation>
    </message>
</context>
<context>
    <name>Ovrana::ExportTempMatrix</name>
    <message>
        <source>DerivedTemperatureMaCVqxhyJt</source>
        <translation>Export temperature matrix</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ExportTempMatrix</source>
        <translation>Export temperature matrix</translation>
    </message>
    <message>
        <source>TheGlobalMatrixDHxqIORjOg</source>
        <translation>Whole-picture matrix</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeFHfJgxHq</source>
        <translation>Measurement parameters</translation>
    </message>
    <message>
        <source>DetailInfo</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>RegularTemperatureMabIukWDZU</source>
        <translation>Rule matrices</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>LocationSLYKJQ8Q</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>ChooseThePathrvTIdySvPfnjVtV</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>PromptU8IQO549</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>TheFilePathIsTooLong</source>
        <translation>The folder path is too long</translation>
    </message>
    <message>
        <source>IllegalSpace5OHVM57N</source>
        <translation>The name cannot be blank</translation>
    </message>
    <message>
        <source>A file name can&apos;t contain any of the following characters:\/:*?&quot;&lt;&gt;|</source>
        <translation>A file name can&apos;t contain any of the following characters: \ / : * ? &quot; &lt; &gt; |</translation>
    </message>
</context>
<context>
    <name>Ovrana::FileListView</name>
    <message>
        <source>NoMateriallWNYhAPOPR</source>
        <translation>No pictures opened</translation>
    </message>
</context>
<context>
    <name>Ovrana::FileReplacement</name>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>TheFiles%1AlreadyExistReplace</source>
        <translation>
            <numerusform>This file already exists:
%1
Replace it?</numerusform>
            <numerusform>These files already exist:
%1
Replace them?</numerusform>
        </translation>
    </message>
    <message>
        <source>TheFile%1IsReadOnlyAndIsNotReplaced</source>
        <translation>This file is read-only and is not replaced:
%1
Choose another name, or allow writing to the file, and try again.</translation>
    </message>
    <message>
        <source>TheFolder%1StandsWhereTheFileGoes</source>
        <translation>A folder of this name stands where the file would be written, and it is not replaced:
%1
Choose another name and try again.</translation>
    </message>
</context>
<context>
    <name>Ovrana::FilterStateWidget</name>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>TheTimeIntervalPKgRyuemF</source>
        <translation>Time range</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>TheTextRemarksMRIZhdaCec</source>
        <translation>Text remark</translation>
    </message>
    <message>
        <source>TheNameOfTheInstrumesvhWHk</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>KnowntTQxLMOfo</source>
        <translation>Known</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>Ovrana::FreqHistogramWidget</name>
    <message>
        <source>FreqHistogramWidget</source>
        <translation>Histogram</translation>
    </message>
</context>
<context>
    <name>Ovrana::GlobalMeasureWgt</name>
    <message>
        <source>AccordingToItemYQVaqjdvcZ</source>
        <translation>Values to list</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperCOFDvJQz</source>
        <translation>Ambient temperature</translation>
    </message>
</context>
<context>
    <name>Ovrana::InfraredDiagramGraphicsView</name>
    <message>
        <source>YouCanDirectlyDragAnNiLRzBAm</source>
        <translation>You can drag pictures straight onto this area to open them</translation>
    </message>
</context>
<context>
    <name>Ovrana::InstrumentInfoWgt</name>
    <message>
        <source>AccordingToItemYQVaqjdvcZ</source>
        <translation>Values to list</translation>
    </message>
</context>
<context>
    <name>Ovrana::LocalFileToolBar</name>
    <message>
        <source>BackvqqOlSZWptXIlHMR</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>XQjrdQgAwnKPRTKUnL</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>ThePathCannotBeEmpty</source>
        <translation>The path cannot be empty</translation>
    </message>
</context>
<context>
    <name>Ovrana::LocalFileView</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>TheDateOf</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>TheFolderIsEmptyDpaAiDuQu</source>
        <translation>The folder is empty</translation>
    </message>
</context>
<context>
    <name>Ovrana::LogoConfigUI</name>
    <message>
        <source>TheFileSizeCannotBeLMOdxODXN</source>
        <translation>The file size cannot be larger than 1 MB.</translation>
    </message>
</context>
<context>
    <name>Ovrana::MateTakedAnlyzWidgetMag</name>
    <message>
        <source>RestoreTheDefaultLayoJREpPhi</source>
        <translation>Restore default layout</translation>
    </message>
    <message>
        <source>ImageInformationiSyPLtIhMm</source>
        <translation>Image information</translation>
    </message>
    <message>
        <source>TemperatureMeasuremelqprMMLr</source>
        <translation>Temperature measurement</translation>
    </message>
    <message>
        <source>ParametersConfiguration</source>
        <translation>Parameters configuration</translation>
    </message>
    <message numerus="yes">
        <source>PicturesNotOpened</source>
        <translation>
            <numerusform>%n picture could not be opened</numerusform>
            <numerusform>%n pictures could not be opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>PicturesOpenedForAnalysis</source>
        <translation>
            <numerusform>%n picture was opened for analysis</numerusform>
            <numerusform>%n pictures were opened for analysis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>PicturesAlreadyOpen</source>
        <translation>
            <numerusform>%n picture was open already and is shown</numerusform>
            <numerusform>%n pictures were open already and are shown</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ovrana::MaterialDelegate</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>Ovrana::MaterialLibInfoDlg</name>
    <message>
        <source>BasicInformation</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>CreationTimedniEGhIl</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>ModifyTheTimeHkkjmLmZH</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>TheGalleryCapacityhmJCzWpyVN</source>
        <translation>Library capacity:</translation>
    </message>
    <message>
        <source>TheCurrentNumberOfaLVMKxPpyT</source>
        <translation>Pictures now:</translation>
    </message>
</context>
<context>
    <name>Ovrana::MaterialsMgmt</name>
    <message numerus="yes">
        <source>OpenWithUnsavedChanges%1</source>
        <translation>
            <numerusform>%1 is open in the analysis with unsaved changes; deleting it closes it without saving them.</numerusform>
            <numerusform>%n pictures are open in the analysis with unsaved changes (%1); deleting them closes them without saving.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>PicturesCouldNotBeCopied</source>
        <translation>
            <numerusform>%n picture could not be copied into the library folder and was not imported: %1</numerusform>
            <numerusform>%n pictures could not be copied into the library folder and were not imported: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>PicturesCouldNotBeRecorded</source>
        <translation>
            <numerusform>%n picture could not be recorded in the library database and was not imported; its file was left where it was: %1</numerusform>
            <numerusform>%n pictures could not be recorded in the library database and were not imported; their files were left where they were: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>TheLibraryDatabaseIsNotOpen</source>
        <translation>the library database is not open</translation>
    </message>
    <message>
        <source>TheLibraryFolderIsNotSet</source>
        <translation>no library folder is set</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>TheFolderWhereTheMatIVkwicNA</source>
        <translation>The folder where the picture library is kept, %1, cannot be found. Restore the folder &quot;%2&quot; or choose another library folder in the preferences.</translation>
    </message>
    <message>
        <source>MaterialManagement</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>PathDoesNotExistukhSQzcfsa</source>
        <translation>The path %1 does not exist.</translation>
    </message>
    <message>
        <source>LocalFile</source>
        <translation>Local Files</translation>
    </message>
    <message>
        <source>TheInstrumentNameDoeqgZplplS</source>
        <translation>No picture of the library was taken with this instrument.</translation>
    </message>
    <message>
        <source>PleaseCheckTheMaterialFirst</source>
        <translation>Please select pictures first</translation>
    </message>
    <message numerus="yes">
        <source>TheNumberOfRemainingBVxxvOWv</source>
        <translation>
            <numerusform>Not enough room: only %n more picture fits</numerusform>
            <numerusform>Not enough room: only %n more pictures fit</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>InvalidFootageWillNoNAtUqNYy</source>
        <translation>
            <numerusform>%n invalid picture was not added</numerusform>
            <numerusform>%n invalid pictures were not added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>XOrQELSdCptuGfAavc</source>
        <translation>
            <numerusform>%n picture was already in the collection</numerusform>
            <numerusform>%n pictures were already in the collection</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>IygxGrbNTTaSrkFZUt</source>
        <translation>
            <numerusform>%n picture was already in the collection; %1 could not be added</numerusform>
            <numerusform>%n pictures were already in the collection; %1 could not be added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>DoThisForTheNextStorcWfxqrsL</source>
        <translation>
            <numerusform>Do the same for the next %n conflict</numerusform>
            <numerusform>Do the same for the next %n conflicts</numerusform>
        </translation>
    </message>
    <message>
        <source>EMonpjkloYahQESYMG</source>
        <translation>The name &quot;%1&quot; is already used in the library. Restore the picture as &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>YwsGSruOZHjJNQKAY</source>
        <translation>Could not restore %1</translation>
    </message>
    <message numerus="yes">
        <source>InvalidFootageWillNodXvaIrH</source>
        <translation>
            <numerusform>%n invalid picture was restored as it is</numerusform>
            <numerusform>%n invalid pictures were restored as they are</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>InvalidFootageWillNoBuqJuxLO</source>
        <translation>
            <numerusform>%n invalid picture was not moved</numerusform>
            <numerusform>%n invalid pictures were not moved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>VSImOFDBQnjAmnEHNz</source>
        <translation>
            <numerusform>%n picture was already in the target collection and stays here</numerusform>
            <numerusform>%n pictures were already in the target collection and stay here</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>BwrFyOckjsgPVmHzF</source>
        <translation>
            <numerusform>%n picture was already in the target collection and stays here; %1 could not be moved</numerusform>
            <numerusform>%n pictures were already in the target collection and stay here; %1 could not be moved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>InvalidFootageWillNofSbUBmtB</source>
        <translation>
            <numerusform>%n invalid picture cannot be opened</numerusform>
            <numerusform>%n invalid pictures cannot be opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>TheUpperLimitOfTheWotsWEWNaB</source>
        <translation>
            <numerusform>The working set is full: %n picture cannot be added (at most %1)</numerusform>
            <numerusform>The working set is full: %n pictures cannot be added (at most %1)</numerusform>
        </translation>
    </message>
    <message>
        <source>TheNumberOfSelectedMUEsxuvta</source>
        <translation>%1 pictures selected, but the working set holds at most %2 and has room for %3</translation>
    </message>
    <message>
        <source>HtxPswrhLHhMdBIENM</source>
        <translation>Opened pictures have unsaved changes. Close them all and discard the changes?</translation>
    </message>
    <message>
        <source>AllWorkingSetsWillBejCShfoTA</source>
        <translation>All pictures of the working set will be closed. Continue?</translation>
    </message>
    <message>
        <source>FailedToAddTheSelectVQnTDnVh</source>
        <translation>Failed to add the selected pictures</translation>
    </message>
    <message>
        <source>ThereAreStoriesBeinglpJcRr</source>
        <translation>Pictures are still being opened, please wait</translation>
    </message>
    <message>
        <source>PleaseCheckTheValidMQrYUgtIp</source>
        <translation>Please select valid pictures</translation>
    </message>
    <message numerus="yes">
        <source>TheSelectedValidMateJlVHHTzs</source>
        <translation>
            <numerusform>%n picture was added to the working set</numerusform>
            <numerusform>%n pictures were added to the working set</numerusform>
        </translation>
    </message>
    <message>
        <source>FailedToAddToWorkingmOYIptUr</source>
        <translation>Failed to add to the working set</translation>
    </message>
    <message>
        <source>ThereAreMaterialsBeieAubZzK</source>
        <translation>Pictures are still being opened, please wait</translation>
    </message>
    <message>
        <source>TheCurrentNumberOfSeXgYnEHWK</source>
        <translation>Too many files selected: at most %1 can be opened</translation>
    </message>
    <message>
        <source>GtijfJGHeLQMubXwMt</source>
        <translation>Pictures in the trash cannot be opened</translation>
    </message>
    <message>
        <source>IsInvalidMaterialKaODWzboYK</source>
        <translation>%1 is not a valid picture. </translation>
    </message>
    <message>
        <source>TheCurrentNumberOfSeaJXOUxUL</source>
        <translation>%1 pictures selected: a report takes at most %2</translation>
    </message>
    <message numerus="yes">
        <source>InvalidMaterialWillNPYWWtfoL</source>
        <translation>
            <numerusform>%n invalid picture cannot go into a report</numerusform>
            <numerusform>%n invalid pictures cannot go into a report</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ValidMaterialWasAddegVgKSQu</source>
        <translation>
            <numerusform>%n picture was added; %1 could not be opened</numerusform>
            <numerusform>%n pictures were added; %1 could not be opened</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>PicturesAlreadyOpen</source>
        <translation>
            <numerusform>%n picture was open already and is shown in the analysis</numerusform>
            <numerusform>%n pictures were open already and are shown in the analysis</numerusform>
        </translation>
    </message>
    <message>
        <source>TheSelectedInvalidMaLwsbEAfL</source>
        <translation>The selected invalid picture will be deleted completely. Continue?</translation>
    </message>
    <message numerus="yes">
        <source>InvalidMaterialWillBAWUVxkWD</source>
        <translation>
            <numerusform>%n invalid picture will be deleted completely. Continue?</numerusform>
            <numerusform>%n invalid pictures will be deleted completely. Continue?</numerusform>
        </translation>
    </message>
    <message>
        <source>KbdlAiCKaBvlWuWkhV</source>
        <translation>The trash is full. Empty it first</translation>
    </message>
    <message numerus="yes">
        <source>TheRemainingNumberOfsDTlntOI</source>
        <translation>
            <numerusform>The trash has room for only %n more picture</numerusform>
            <numerusform>The trash has room for only %n more pictures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ValidFootageWillBeRemxkFomVb</source>
        <translation>
            <numerusform>%n picture will be removed from the collection &quot;%1&quot;</numerusform>
            <numerusform>%n pictures will be removed from the collection &quot;%1&quot;</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ValidFootageWillBeResATZAjqj</source>
        <translation>
            <numerusform>%n picture will be removed from the collection &quot;%1&quot;; %2 will be deleted completely</numerusform>
            <numerusform>%n pictures will be removed from the collection &quot;%1&quot;; %2 will be deleted completely</numerusform>
        </translation>
    </message>
    <message>
        <source>SimultaneouslyMoveTorwlNTUu</source>
        <translation>Also move them to the trash</translation>
    </message>
    <message>
        <source>TheMaterialInformatiUAPtGBqg</source>
        <translation>The pictures and their files will be deleted for good. Continue?</translation>
    </message>
    <message numerus="yes">
        <source>ValidFootageWillBeMoaMeXIUyS</source>
        <translation>
            <numerusform>%n picture will be moved to the trash; %1 will be deleted completely</numerusform>
            <numerusform>%n pictures will be moved to the trash; %1 will be deleted completely</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ValidFootageWillBeMoRutHSuil</source>
        <translation>
            <numerusform>%n picture will be moved to the trash</numerusform>
            <numerusform>%n pictures will be moved to the trash</numerusform>
        </translation>
    </message>
    <message>
        <source>TheRecycleBinWillBeEnkJXwxsf</source>
        <translation>The trash will be emptied and its pictures deleted for good. Continue?</translation>
    </message>
    <message>
        <source>FailedToEmptyTheRecydvwZcZYx</source>
        <translation>Failed to empty the trash</translation>
    </message>
    <message>
        <source>YouNeedPermissionToDOtaarHmj</source>
        <translation>You need permission to delete files in this folder</translation>
    </message>
    <message numerus="yes">
        <source>DoYouWantToMoveTheFoGHlOUrsQ</source>
        <translation>
            <numerusform>Move the selected file to the trash?</numerusform>
            <numerusform>Move the %n selected files to the trash?</numerusform>
        </translation>
    </message>
    <message>
        <source>TheSelectedMaterialWYfqkgAA</source>
        <translation>The selected files were moved to the trash</translation>
    </message>
    <message>
        <source>TheSelectedMaterialFyuVveJnZ</source>
        <translation>Some selected files could not be moved to the trash</translation>
    </message>
    <message>
        <source>Refreshed</source>
        <translation>Refreshed</translation>
    </message>
    <message>
        <source>RefreshFailed</source>
        <translation>Refresh failed</translation>
    </message>
    <message>
        <source>FailedToAccessTheLibzZKTrWi</source>
        <translation>The library folder cannot be reached. Check that it exists and try again.</translation>
    </message>
    <message>
        <source>SelectUploadMaterial</source>
        <translation>Select pictures to import</translation>
    </message>
    <message>
        <source>LEjvqbsgUccSrriHvS</source>
        <translation>Pictures (*%1 *%2)</translation>
    </message>
    <message>
        <source>TheManagedMaterialCaOhYPhcNb</source>
        <translation>Pictures cannot be imported into the managed pictures.</translation>
    </message>
    <message>
        <source>MaterialsCannotBeImpAUDxZsu</source>
        <translation>Pictures cannot be imported into the unmanaged pictures.</translation>
    </message>
    <message>
        <source>RecycleBinCannotImpofJZSRaB</source>
        <translation>Pictures cannot be imported into the trash.</translation>
    </message>
    <message>
        <source>TheDirectoryWhereThebvlNlNxH</source>
        <translation>The disk of the library folder has not enough free space for these pictures.</translation>
    </message>
    <message numerus="yes">
        <source>TheUpperLimitOfTheMaSpYNaOiI</source>
        <translation>
            <numerusform>%n picture was chosen, but the collection &quot;%1&quot; holds at most %2 pictures and has room for %3.</numerusform>
            <numerusform>%n pictures were chosen, but the collection &quot;%1&quot; holds at most %2 pictures and has room for %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>GGqPTwWMdNMZsxsygE</source>
        <translation>
            <numerusform>%n picture was chosen, but the library has room for only %1.</numerusform>
            <numerusform>%n pictures were chosen, but the library has room for only %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>SameNameMaterialAlreSTufXIHE</source>
        <translation>The library already holds a picture named &quot;%1&quot;. Import this one as &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>ImportFailure</source>
        <translation> could not be imported.</translation>
    </message>
    <message>
        <source>MaterialImportFailedheDVwiQJ</source>
        <translation>The picture &quot;%1&quot; could not be imported.</translation>
    </message>
    <message numerus="yes">
        <source>ImportingSucceeded</source>
        <translation>
            <numerusform>Import finished: %n picture imported.</numerusform>
            <numerusform>Import finished: %n pictures imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>SelectedFootageImporEkxnogdc</source>
        <translation>
            <numerusform>%n picture was imported into &quot;%1&quot;.</numerusform>
            <numerusform>%n pictures were imported into &quot;%1&quot;.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ImportedFilesAreNotPictures</source>
        <translation>
            <numerusform>%n file is not a picture and is kept as an invalid picture.</numerusform>
            <numerusform>%n files are not pictures and are kept as invalid pictures.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ImportedPicturesAreDamaged</source>
        <translation>
            <numerusform>%n of them is damaged and cannot be opened.</numerusform>
            <numerusform>%n of them are damaged and cannot be opened.</numerusform>
        </translation>
    </message>
    <message>
        <source>TheSelectedLocalMatezrJOrpji</source>
        <translation>The selected local items hold no pictures.</translation>
    </message>
    <message>
        <source>ImportToOnlyiSZQloWbTW</source>
        <translation>Import into %1</translation>
    </message>
    <message>
        <source>MoveToThekbjgJbPkrG</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>AddedToThezDgfCGMLzuXhtall</source>
        <translation>Add to</translation>
    </message>
    <message>
        <source>ViewBasicInformationSyXQIwAV</source>
        <translation>View basic information</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>CopyTheAddressiknVYxloHu</source>
        <translation>Copy the address</translation>
    </message>
    <message>
        <source>EditTheAddressmoFktvdiAU</source>
        <translation>Edit the address</translation>
    </message>
    <message>
        <source>BackToThewlpLtESCSS</source>
        <translation>Restore to</translation>
    </message>
    <message>
        <source>TheDestinationPathIsbHairae</source>
        <translation>The destination folder is the folder the files were cut from.</translation>
    </message>
    <message>
        <source>FailedToPastedgJnsHTRnz</source>
        <translation>Failed to paste the files.</translation>
    </message>
    <message numerus="yes">
        <source>LocalCopyWasSuccessfUJeVaMhV</source>
        <translation>
            <numerusform>%n file copied into %1.</numerusform>
            <numerusform>%n files copied into %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>LocalFootageWasSuccezVMhACMa</source>
        <translation>
            <numerusform>%n file moved into %1.</numerusform>
            <numerusform>%n files moved into %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>FilesToBeClippedAlreWVyLvgpJ</source>
        <translation>The cut files are already in the library &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>TheFileAlreadyExistsNziQHfbp</source>
        <translation>The file %1 already exists in %2. Copy it as %3?</translation>
    </message>
    <message>
        <source>NlPQrJleNceWqEeFB</source>
        <translation>The file of %1 is missing.</translation>
    </message>
    <message>
        <source>RenameFailedjTPJxaxxtS</source>
        <translation>Renaming failed.</translation>
    </message>
    <message>
        <source>Zhang</source>
        <translation> pictures</translation>
    </message>
    <message numerus="yes">
        <source>PictureCount</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>InvalidPictureCount</source>
        <translation>
            <numerusform>%n invalid picture</numerusform>
            <numerusform>%n invalid pictures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>MorePictureCount</source>
        <translation>
            <numerusform>%n more picture</numerusform>
            <numerusform>%n more pictures</numerusform>
        </translation>
    </message>
    <message>
        <source>ImportingPictures</source>
        <translation>Importing pictures</translation>
    </message>
    <message>
        <source>TheFolder%1NoLongerExists</source>
        <translation>The folder %1 no longer exists.</translation>
    </message>
    <message>
        <source>NoLibraryToImportInto</source>
        <translation>No library has been made yet, so there is nowhere to import pictures into.</translation>
    </message>
    <message>
        <source>LibraryDiskSpaceUnknown</source>
        <translation>The free space on the disk of the library folder could not be read, so nothing was imported.</translation>
    </message>
    <message>
        <source>LibraryNotMade%1</source>
        <translation>The library &quot;%1&quot; was not made.</translation>
    </message>
</context>
<context>
    <name>Ovrana::MgmtStatusBar</name>
    <message>
        <source>NumberOfMaterialChecoRrsoNP</source>
        <translation>Pictures selected:</translation>
    </message>
</context>
<context>
    <name>Ovrana::MgmtTabPreview</name>
    <message>
        <source>Managed</source>
        <translation>Managed</translation>
    </message>
    <message>
        <source>NotManagementRVdnlpcpWP</source>
        <translation>Unmanaged</translation>
    </message>
    <message>
        <source>MaterialSetFpveFzRHpB</source>
        <translation>Collections</translation>
    </message>
    <message>
        <source>ClickToCreateAFolderUZvJlKeqE</source>
        <translation>Click + to create a collection</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>NumberOfAddedavailabvetKunjy</source>
        <translation>Pictures added / capacity</translation>
    </message>
    <message>
        <source>CreationDateRFBhqPFGmI</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>TheRecycleBinrIBxGORDkS</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>TheMaterialSetHasReaxGkXzePV</source>
        <translation>There can be at most %1 collections.</translation>
    </message>
    <message>
        <source>MoveToThekbjgJbPkrG</source>
        <translation>Move to</translation>
    </message>
    <message>
        <source>NewMaterialSetirHjqXDPRK</source>
        <translation>New collection</translation>
    </message>
    <message>
        <source>DoYouWantToDeleteThiIYMeabQy</source>
        <translation>Delete this collection?</translation>
    </message>
    <message>
        <source>ThereAreStoriesInThefCRXvHPI</source>
        <translation>The collection holds pictures. Delete it anyway?</translation>
    </message>
    <message>
        <source>TheCollection%1WasNotCreated</source>
        <translation>The collection &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>TheCollection%1WasNotCreated%2</source>
        <translation>The collection &quot;%1&quot; could not be created: %2</translation>
    </message>
</context>
<context>
    <name>Ovrana::MgmtToolBar</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>TheImportMaterialAWcDQomDmM</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>DeleteTheMaterial</source>
        <translation>Delete picture</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>AnalysisOfTheyOFPbTHG</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Annually</source>
        <translation>By year</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>By month</translation>
    </message>
    <message>
        <source>AccordingToTheDaysbQyWTvmhgD</source>
        <translation>By day</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>Ovrana::ParamSettingDock</name>
    <message>
        <source>TheInputRangeIs</source>
        <translation>Input range</translation>
    </message>
    <message>
        <source>BasicTemperatureMeasnVLdBdID</source>
        <translation>Basic measurement parameters</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperCOFDvJQz</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>AlarmType</source>
        <translation>Alarm type</translation>
    </message>
    <message>
        <source>AlarmThreshold</source>
        <translation>Alarm threshold</translation>
    </message>
    <message>
        <source>DJAqHjsYlfElxPfHq</source>
        <translation>Rule parameters</translation>
    </message>
    <message>
        <source>Delta(%1)</source>
        <translation>Temperature difference (%1)</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>ConfigurableParameteVsbZzojO</source>
        <translation>No configurable parameters</translation>
    </message>
    <message>
        <source>TheUpperAndLowerLimizXFXSpFD</source>
        <translation>The upper and lower limits of the temperature-difference warning levels: a difference rule is coloured by the level its value reaches.</translation>
    </message>
    <message>
        <source>CopyFailed</source>
        <translation>Copy failed</translation>
    </message>
    <message>
        <source>CopySuccessful</source>
        <translation>Copied the parameters of the whole picture to all rules</translation>
    </message>
</context>
<context>
    <name>Ovrana::PathSelectLineEdit</name>
    <message>
        <source>CapturePath</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
</context>
<context>
    <name>Ovrana::PictureCoverWgt</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
</context>
<context>
    <name>Ovrana::PictureFileTargets</name>
    <message>
        <source>TheFile%1IsOpenInTheAnalysisAs%2</source>
        <translation>The file %1 is open in the analysis as &quot;%2&quot; and is not written over. Choose another name, or close that picture first.</translation>
    </message>
    <message>
        <source>TheFile%1BelongsToTheLibraryPicture%2</source>
        <translation>The file %1 belongs to the library picture &quot;%2&quot; and is not written over. Choose another name.</translation>
    </message>
</context>
<context>
    <name>Ovrana::PictureInfoDock</name>
    <message>
        <source>CapturedTime</source>
        <translation>Captured</translation>
    </message>
    <message>
        <source>ThermalImagingResoluoIhMFML</source>
        <translation>Thermal resolution</translation>
    </message>
    <message>
        <source>SuperresolutionwojPMVbcKW</source>
        <translation>Super-resolution</translation>
    </message>
    <message>
        <source>VisibleLightResolutiyoFudcO</source>
        <translation>Visible-light resolution</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeUBCjtoIP</source>
        <translation>Measuring range</translation>
    </message>
    <message>
        <source>AtAnAltitudeOfRvGUZsUzNc</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>LatitudeAndLongitude</source>
        <translation>Latitude and longitude</translation>
    </message>
    <message>
        <source>WideAngleDegreeWDtqMWxiNv</source>
        <translation>Lens</translation>
    </message>
    <message>
        <source>TheManufacturerhClkLIXOSH</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>TimesMirrorYrfQdlJmFNmOKSyC</source>
        <translation>Lens magnification</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>PictureInfoDock</source>
        <translation>Picture information</translation>
    </message>
    <message>
        <source>TheTextRemarksMRIZhdaCec</source>
        <translation>Text remark</translation>
    </message>
    <message>
        <source>VoiceNoteWftBILGdd</source>
        <translation>Voice remark</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>BasedOnTheMirrorRqooRUBWIB</source>
        <translation>Standard lens</translation>
    </message>
</context>
<context>
    <name>Ovrana::PictureTypeSelector</name>
    <message>
        <source>AutomaticSelectionoGUUlIrcWB</source>
        <translation>Automatic selection</translation>
    </message>
    <message>
        <source>OrdinaryImagesrXaHHLRFiM</source>
        <translation>Ordinary picture</translation>
    </message>
    <message>
        <source>VisibleLightalignmenqtiZlAAU</source>
        <translation>Visible light (aligned)</translation>
    </message>
    <message>
        <source>VisibleLightpanoramaMLXIihMJ</source>
        <translation>Visible light (panorama)</translation>
    </message>
</context>
<context>
    <name>Ovrana::PreferencesDialog</name>
    <message>
        <source>PreferencesvuVjVgezn</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>ForNewReportsHKUqHjSYVu</source>
        <translation>For new reports:</translation>
    </message>
    <message>
        <source>EachTimeYouSelectdGUQVslgaV</source>
        <translation>Ask each time</translation>
    </message>
    <message>
        <source>TheDefaultSettingsGDgtjqehFi</source>
        <translation>Default template</translation>
    </message>
    <message>
        <source>ChangeTheDefaultSaIJIHbMsk</source>
        <translation>Change default</translation>
    </message>
    <message>
        <source>TheUnitSetUpzgBLeBmQaN </source>
        <translation>Units</translation>
    </message>
    <message>
        <source>TemperatureMeasurementUnit</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Length unit</translation>
    </message>
    <message>
        <source>ThePathSettingsdLybqmIZil</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>MaterialLibraryPathmBgjKbsPhx</source>
        <translation>Library folder:</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>SetUpThekMNhqVNpTSQdmusJ</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>KelvinKIVkWAcJKgFbyePT</source>
        <translation>Kelvin (K)</translation>
    </message>
    <message>
        <source>CIquFpdCl</source>
        <translation>Celsius (°C)</translation>
    </message>
    <message>
        <source>DegreesFahrenheitlIhrczCprZa</source>
        <translation>Fahrenheit (°F)</translation>
    </message>
    <message>
        <source>TheMetricSystem</source>
        <translation>Metric</translation>
    </message>
    <message>
        <source>TheImperial</source>
        <translation>Imperial</translation>
    </message>
    <message>
        <source>TheFilePathCannotBeEmptyTEYIDVJX</source>
        <translation>The folder cannot be empty.</translation>
    </message>
    <message>
        <source>ThePathIsInvalid</source>
        <translation>The path is invalid.</translation>
    </message>
    <message>
        <source>TheDirectoryWhereThefNTrHDX</source>
        <translation>The chosen folder cannot be read.</translation>
    </message>
    <message>
        <source>TheDirectoryWhereTheqiJwDGxr</source>
        <translation>The chosen folder cannot be written.</translation>
    </message>
    <message>
        <source>ErrorEnteringMessageqdmnscfc</source>
        <translation>The library folder cannot be changed here.</translation>
    </message>
    <message>
        <source>TheDirectoryWhereTheUSEasehT</source>
        <translation>The chosen folder has not enough free space for the library.</translation>
    </message>
    <message>
        <source>TheNewMaterialLibrarqjdvNcjR</source>
        <translation>The new library folder must be empty.</translation>
    </message>
    <message>
        <source>NoPictureCouldBeMovedTo%1TheLibraryStaysIn%2</source>
        <translation>No picture could be moved to %1. The library folder stays %2, and every picture keeps working there.</translation>
    </message>
    <message numerus="yes">
        <source>PicturesCouldNotBeMovedAndStayIn%1</source>
        <translation>
            <numerusform>%n picture could not be moved. It stays in %1 and keeps working there:</numerusform>
            <numerusform>%n pictures could not be moved. They stay in %1 and keep working there:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>AndMorePictures</source>
        <translation>
            <numerusform>and %n more picture in that folder</numerusform>
            <numerusform>and %n more pictures in that folder</numerusform>
        </translation>
    </message>
    <message>
        <source>TheOtherPicturesAreInTheNewLibraryFolder%1</source>
        <translation>The other pictures are in the new library folder %1.</translation>
    </message>
    <message>
        <source>TheLibraryWasNotMoved</source>
        <translation>The library was not moved</translation>
    </message>
    <message>
        <source>TheLibraryWasMovedInPart</source>
        <translation>Not every picture was moved</translation>
    </message>
</context>
<context>
    <name>Ovrana::RadioMetricConfigUI</name>
    <message>
        <source>TheTargetHeatMapTtyBqZWkzA</source>
        <translation>Target heat map</translation>
    </message>
    <message>
        <source>BenchmarkHeatMapFkZWWkQdQh</source>
        <translation>Benchmark heat map</translation>
    </message>
</context>
<context>
    <name>Ovrana::RadioMetricItemEntity</name>
    <message>
        <source>TheMainFigureVMFgLwgCSS</source>
        <translation>Main picture</translation>
    </message>
</context>
<context>
    <name>Ovrana::RenameDialog</name>
    <message>
        <source>ExampleFactoryPpragkoEEG</source>
        <translation>Example: Site001, Site002, ...</translation>
    </message>
    <message>
        <source>NamePrefixtPTXGFVfzW</source>
        <translation>Name prefix:</translation>
    </message>
    <message>
        <source>NameStartSuffixBDztRnyqET</source>
        <translation>Start number:</translation>
    </message>
    <message>
        <source>TheFactoryhQBDlWiwkD</source>
        <translation>e.g. Site</translation>
    </message>
    <message>
        <source>RenamingOfMaterialmcbOQrSfnJ</source>
        <translation>Rename pictures</translation>
    </message>
    <message>
        <source>ConfirmVRJ8P15E</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ovrana::ReportTemplateMgr</name>
    <message>
        <source>DoubleHeatMapDoubleVUtrCbjiW</source>
        <translation>Thermal and visible, side by side</translation>
    </message>
    <message>
        <source>DoubleHeatMapEEbuMMxPb</source>
        <translation>Two thermal pictures</translation>
    </message>
    <message>
        <source>ElectricPowerRKyMpUJjlJ</source>
        <translation>Electrical</translation>
    </message>
    <message>
        <source>LargePicturecommonIUkaEqJeLq</source>
        <translation>Large picture</translation>
    </message>
    <message>
        <source>BigPictureheatMapDVMLyFiJjg</source>
        <translation>Large thermal picture</translation>
    </message>
    <message>
        <source>SingleHeatMapDualVisVcKWbWoM</source>
        <translation>One thermal, two visible pictures</translation>
    </message>
    <message>
        <source>TemperatureDifference</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>ReplaceTheTemplateSaRgKRqzxR</source>
        <translation>Replace the template</translation>
    </message>
</context>
<context>
    <name>Ovrana::RuleSettingDialog</name>
    <message>
        <source>EachRuleKeepsItsOwn</source>
        <translation>Each rule keeps its own</translation>
    </message>
    <message>
        <source>InputRange%%NPDleOhplGiJyHVw</source>
        <translation>Input range: %1 to %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>TemperatureMeasurementRange</source>
        <translation>Measuring range</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperCOFDvJQz</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>AlarmType</source>
        <translation>Alarm type</translation>
    </message>
    <message>
        <source>AlarmThreshold</source>
        <translation>Alarm threshold</translation>
    </message>
    <message>
        <source>DYhmjMhVaIilsJMOG</source>
        <translation>Rule properties</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>This field cannot be empty</translation>
    </message>
    <message>
        <source>ParameterOutOfRange</source>
        <translation>The value is out of range</translation>
    </message>
    <message>
        <source>IllegalSpace5OHVM57N</source>
        <translation>The name cannot be blank</translation>
    </message>
    <message>
        <source>TheTemperatureRuleNazDeKgNn</source>
        <translation>A measurement rule with this name already exists</translation>
    </message>
</context>
<context>
    <name>Ovrana::SaveAsDialog</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>LocationSLYKJQ8Q </source>
        <translation>Location</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>This field cannot be empty</translation>
    </message>
    <message>
        <source>IllegalSpace5OHVM57N</source>
        <translation>The name cannot be blank</translation>
    </message>
    <message>
        <source>NoPrivilege</source>
        <translation>You have no permission to write to this folder</translation>
    </message>
    <message>
        <source>InsufficientDiskSpacevbnDqtcm</source>
        <translation>Not enough disk space</translation>
    </message>
</context>
<context>
    <name>Ovrana::SaveAsTemplateDialog</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>SaveAsATemplateVJKEhjUUWj</source>
        <translation>Save as a template</translation>
    </message>
    <message>
        <source>TheNumberOfTemplatesjKlwLBni</source>
        <translation>The number of templates has reached the limit</translation>
    </message>
    <message>
        <source>TheNumberOfTemplatesaRCIgcNe</source>
        <translation>At most 16 templates can be kept. Delete a template before saving a new one.</translation>
    </message>
    <message>
        <source>CannotBeEmpty</source>
        <translation>This field cannot be empty</translation>
    </message>
    <message>
        <source>NameDuplicatePleaseRvmrNaOjy</source>
        <translation>This name is already used. Please choose another one.</translation>
    </message>
    <message>
        <source>TheName%1BelongsToAShippedTemplate</source>
        <translation>The name &quot;%1&quot; is the file name of a shipped template, which is restored at every start. Please choose another name.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ConfirmDeletingThisTemplate</source>
        <translation>Delete this template?</translation>
    </message>
</context>
<context>
    <name>Ovrana::ScrollAreaItemWgt</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>Ovrana::SelecColorDialog</name>
    <message>
        <source>SelecColorDialog</source>
        <translation>Rule colours</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>TheAlarmColorzPhhsHvcS</source>
        <translation>Alarm colour</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ovrana::SetDisplayDialog</name>
    <message>
        <source>TheSuperpositionOfInvBwYLXkJ</source>
        <translation>Information overlay</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>TheUpperLeftCorner</source>
        <translation>Upper-left corner</translation>
    </message>
    <message>
        <source>AlongRuleDisplayugxEGOiYoFSQ</source>
        <translation>Along each rule</translation>
    </message>
    <message>
        <source>RulesOfTheInformation</source>
        <translation>Rule information</translation>
    </message>
</context>
<context>
    <name>Ovrana::SliderTip</name>
    <message>
        <source>Form</source>
        <translation>Panel</translation>
    </message>
</context>
<context>
    <name>Ovrana::StatusBar</name>
    <message>
        <source>StatusBar</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>TemperatureRangeRegueCzajhN</source>
        <translation>Manual temperature range</translation>
    </message>
    <message>
        <source>CameraTemperatureRanXwElspcM</source>
        <translation>Camera measuring range</translation>
    </message>
    <message>
        <source>TargetHighAndLowTempVMXAkkZx</source>
        <translation>Target high and low temperature</translation>
    </message>
</context>
<context>
    <name>Ovrana::SummaryPageItemObj</name>
    <message>
        <source>SummaryPageYqpmBgbduR</source>
        <translation>Summary page</translation>
    </message>
</context>
<context>
    <name>Ovrana::TServer</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>ErrorAWHJRPNI</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>ThisWeek</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>StartTime</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>EndTime</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>CurrentTimeInvalidbeymBcDyFi</source>
        <translation>The start time is later than now.</translation>
    </message>
    <message>
        <source>EndDateAfterTodaywQkRnTzPe</source>
        <translation>The end date is after today.</translation>
    </message>
    <message>
        <source>EndTimeShallNotBeEarEUqSOeEc</source>
        <translation>The end time shall not be earlier than the start time.</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>Ovrana::TabWindow</name>
    <message>
        <source>NewMaterialSetQaqrkuOqbv</source>
        <translation>New collection</translation>
    </message>
    <message>
        <source>TheImportMaterialAWcDQomDmM</source>
        <translation>Import pictures</translation>
    </message>
    <message>
        <source>ImportIntoTheLibraryLfUiKRwN</source>
        <translation>Import into the library</translation>
    </message>
    <message>
        <source>ImportIntoTheFodderYpAmKvuqTD</source>
        <translation>Import into a collection</translation>
    </message>
    <message>
        <source>AddToWorkingSetxccLHpjPUw</source>
        <translation>Add to working collection</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>CutAllFootageBRkRzyWjjN</source>
        <translation>Cut all pictures</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>CopyAllMaterialsVBzIpSUaWT</source>
        <translation>Copy all pictures</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>CopyPathfVZQSYINZW</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>OpenYourFolderEuFKvUoBf</source>
        <translation>Open containing folder</translation>
    </message>
    <message>
        <source>AnalysisOfTheyOFPbTHG</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>AnalyzeAllTheMateriargNdTLo</source>
        <translation>Analyse all pictures</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>SaveThePictureAsOnVyMtEt</source>
        <translation>Save picture as...</translation>
    </message>
    <message>
        <source>ExportPicture</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>DerivedTemperatureMaCVqxhyJt</source>
        <translation>Export temperature matrix</translation>
    </message>
    <message>
        <source>SaveAllDuMUUTgiDL</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>DeleteTheMaterial</source>
        <translation>Delete picture</translation>
    </message>
    <message>
        <source>DeleteAllMaterialsGtZYHuvJdQ</source>
        <translation>Delete all pictures</translation>
    </message>
    <message>
        <source>DeleteFootageCompletJPCIdwTW</source>
        <translation>Delete completely</translation>
    </message>
    <message>
        <source>DeletedMaterialSetXnWAeVyIEI</source>
        <translation>Delete collection</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>AllClosedzAZGHgAFIe</source>
        <translation>Close all</translation>
    </message>
    <message>
        <source>FZFlDpuzyxCKkqWJdK</source>
        <translation>Export report</translation>
    </message>
    <message>
        <source>DeleteTag</source>
        <translation>Remove tag</translation>
    </message>
    <message>
        <source>QuitClient</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>RBxVoafXsFOEAhaIFT</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>PtgKWJYczWLecpXHRj</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>DeleteRulesyooPclxJDZ</source>
        <translation>Delete rules</translation>
    </message>
    <message>
        <source>ClearRulesDeQkUYcvYe</source>
        <translation>Clear rules</translation>
    </message>
    <message>
        <source>EditTheColorOfTheTemOHkOBWYd</source>
        <translation>Rule colours</translation>
    </message>
    <message>
        <source>GlobalRulePropertynTHuhGzCoq</source>
        <translation>Global rule properties</translation>
    </message>
    <message>
        <source>DYhmjMhVaIilsJMOG</source>
        <translation>Rule properties</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeFDbuAHK</source>
        <translation>Temperature measurement settings</translation>
    </message>
    <message>
        <source>TemperatureMeasuremefvffvjoS</source>
        <translation>Apply measurement parameters to all</translation>
    </message>
    <message>
        <source>PseudoColorPatternTUnVmwsHhg</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>AGC</source>
        <translation>AGC</translation>
    </message>
    <message>
        <source>ImageAreaEnhancement</source>
        <translation>Area enhancement</translation>
    </message>
    <message>
        <source>DisplayMode</source>
        <translation>Display mode</translation>
    </message>
    <message>
        <source>SeniorEditornOlyJLpXlj</source>
        <translation>Advanced editing</translation>
    </message>
    <message>
        <source>ImageParametersAreApLMpWHmqi</source>
        <translation>Apply image parameters to all</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>RestoreTheDefaultLayoJREpPhi</source>
        <translation>Restore default layout</translation>
    </message>
    <message>
        <source>ExpandAllYblGISYDxa</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>FoldAllhQBjnUhbYo</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>YExzPoCoVjODPokuyw</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>UserManual</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>UserFeedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>Ovrana::TempDiffDialog</name>
    <message>
        <source>ConfigureTheTemperatKADzisWD</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>ConstantSgRYQOLwrB</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>TempDiffDialog</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>TemperatureSelectionRzViXVsB</source>
        <translation>Operands</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>BKvSIaxQszNcmxCtfJ</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>QIZEhxibNRaGfLpRe</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>ZdYeZEGPIxoeKEJNMQ</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>TheCenterTemperaturevJBUNslD</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>IllegalSpace5OHVM57N</source>
        <translation>The name cannot be blank</translation>
    </message>
    <message>
        <source>NameAlreadyExists</source>
        <translation>The name already exists</translation>
    </message>
</context>
<context>
    <name>Ovrana::TempDiffTableConfigUI</name>
    <message>
        <source>TemperatureDifferencUERjilvX</source>
        <translation>Temperature difference (%1)</translation>
    </message>
</context>
<context>
    <name>Ovrana::TempDiffWarnSettingWidget</name>
    <message>
        <source>InputRange%%NPDleOhplGiJyHVw</source>
        <translation>Input range: %1 to %2</translation>
    </message>
</context>
<context>
    <name>Ovrana::TempResultWidget</name>
    <message>
        <source>SomeRulesBhYEMrrbCy</source>
        <translation>Point rules</translation>
    </message>
    <message>
        <source>TemperatureDifference</source>
        <translation>Temperature difference</translation>
    </message>
</context>
<context>
    <name>Ovrana::TempRuleDisplayTableModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>QIZEhxibNRaGfLpRe</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>BKvSIaxQszNcmxCtfJ</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>ZdYeZEGPIxoeKEJNMQ</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>TheCenterTemperaturevJBUNslD</source>
        <translation>Centre</translation>
    </message>
</context>
<context>
    <name>Ovrana::TemplateViewDelegate</name>
    <message>
        <source>NameDuplicatePleaseRvmrNaOjy</source>
        <translation>This name is already used. Please choose another one.</translation>
    </message>
    <message>
        <source>TheName%1BelongsToAShippedTemplate</source>
        <translation>The name &quot;%1&quot; is the file name of a shipped template, which is restored at every start. Please choose another name.</translation>
    </message>
</context>
<context>
    <name>Ovrana::TextRemark</name>
    <message>
        <source>TextRemark</source>
        <translation>Text remark</translation>
    </message>
</context>
<context>
    <name>Ovrana::ThermalParameterPresets</name>
    <message>
        <source>APersonsSkinypFkldYbZe</source>
        <translation>Human skin</translation>
    </message>
    <message>
        <source>PrintedCircuitBoardBkTTzTHVdx</source>
        <translation>Printed circuit board</translation>
    </message>
    <message>
        <source>CementConcretevWIUfTGBN</source>
        <translation>Cement concrete</translation>
    </message>
    <message>
        <source>CeramicHhcEkXBsWa</source>
        <translation>Ceramic</translation>
    </message>
    <message>
        <source>RubberfAgEXfxFnz</source>
        <translation>Rubber</translation>
    </message>
    <message>
        <source>ThePaintiHHnCjPyzt</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>WoodiBdlJiDiD</source>
        <translation>Wood</translation>
    </message>
    <message>
        <source>AsphaltkQqmrVvBCq</source>
        <translation>Asphalt</translation>
    </message>
    <message>
        <source>BrickwLTuPBWXCL</source>
        <translation>Brick</translation>
    </message>
    <message>
        <source>SandQFdgEzjxWh</source>
        <translation>Sand</translation>
    </message>
    <message>
        <source>SoilyNfMfFRxPX</source>
        <translation>Soil</translation>
    </message>
    <message>
        <source>CottonFabricyOzXmMqdWf</source>
        <translation>Cotton fabric</translation>
    </message>
    <message>
        <source>CardboardDHIwrFgmWi</source>
        <translation>Cardboard</translation>
    </message>
    <message>
        <source>BlankSheetOfPaperqqQORERXAn</source>
        <translation>Blank paper</translation>
    </message>
    <message>
        <source>Sui</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>HighTemperatureIsGreaterThanThe</source>
        <translation>Maximum above threshold</translation>
    </message>
    <message>
        <source>HighTemperatureIsLessThan</source>
        <translation>Maximum below threshold</translation>
    </message>
    <message>
        <source>LowTemperatureIsGreaterThanThe</source>
        <translation>Minimum above threshold</translation>
    </message>
    <message>
        <source>LowTemperatureIsLessThan</source>
        <translation>Minimum below threshold</translation>
    </message>
    <message>
        <source>AverageTemperatureIstCfHLOLq</source>
        <translation>Average above threshold</translation>
    </message>
    <message>
        <source>AverageTemperatureIsSfBbvhDO</source>
        <translation>Average below threshold</translation>
    </message>
</context>
<context>
    <name>Ovrana::ThumbnailWidget</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ImageParametersAreApLMpWHmqi</source>
        <translation>Apply image parameters to all</translation>
    </message>
    <message>
        <source>TemperatureMeasuremefvffvjoS</source>
        <translation>Apply measurement parameters to all</translation>
    </message>
</context>
<context>
    <name>Ovrana::ToolBar</name>
    <message>
        <source>LFpJCOmYVrLwmbjIjr</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>RBxVoafXsFOEAhaIFT</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>TheCustomPointXxcMEBunXwYHVn</source>
        <translation>Custom point</translation>
    </message>
    <message>
        <source>LineCMNS82I1</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>BrokenLineCxbMGmJAhY</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>PolygonPoWzHAfyYZuybcKQ</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>PtgKWJYczWLecpXHRj</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ClearRulesDeQkUYcvYe</source>
        <translation>Clear rules</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>DisplayOverlayConfigsKPWWlab</source>
        <translation>Display overlay settings</translation>
    </message>
    <message>
        <source>SaveThePictureAsOnVyMtEt</source>
        <translation>Save picture as...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>TheCustomPointXxcMEBunXwYHVn </source>
        <translation>Custom point</translation>
    </message>
    <message>
        <source>RounddljcVfQyzJgIZHGN</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>HighTemperatureFocusZuWNKiXU</source>
        <translation>High temperature focus</translation>
    </message>
    <message>
        <source>LowTemperatureOnCveFsAYWQD</source>
        <translation>Low temperature focus</translation>
    </message>
    <message>
        <source>RangeFocusingQTdHRJEuu</source>
        <translation>Range focus</translation>
    </message>
    <message>
        <source>HighTemperatureHighlHehmumj</source>
        <translation>High temperature highlight</translation>
    </message>
    <message>
        <source>LowTemperatureHighlioiWsgBkr</source>
        <translation>Low temperature highlight</translation>
    </message>
    <message>
        <source>IntervalHighlightndLpVfBmWl</source>
        <translation>Interval highlight</translation>
    </message>
    <message>
        <source>HeatPreservationHighePwvZzZM</source>
        <translation>Heat preservation highlight</translation>
    </message>
    <message>
        <source>Incandescent</source>
        <translation>Incandescent</translation>
    </message>
    <message>
        <source>AndCold</source>
        <translation>Cold</translation>
    </message>
    <message>
        <source>TheColoursOfTheRainbow</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>BlackHot</source>
        <translation>Black hot</translation>
    </message>
    <message>
        <source>RedES9CC4FA</source>
        <translation>Red hot</translation>
    </message>
    <message>
        <source>GreenHot</source>
        <translation>Green hot</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mixed</translation>
    </message>
    <message>
        <source>FusionOfBjVjssxdzOPANqSS</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>ColourqNBTwQjclxIaLVx</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>ColourFlXBKemEfgxJNXn</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>DeepBrownrTKMuGsoLZLSKFSR</source>
        <translation>Deep brown</translation>
    </message>
    <message>
        <source>DarkBlue</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>IronOxideRed1</source>
        <translation>Iron red 1</translation>
    </message>
    <message>
        <source>IronOxideRed2</source>
        <translation>Iron red 2</translation>
    </message>
    <message>
        <source>TheRain</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>ThermalImaging</source>
        <translation>Thermal image</translation>
    </message>
    <message>
        <source>TheFusion</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>PictureInPicture</source>
        <translation>Picture in picture</translation>
    </message>
    <message>
        <source>VisibleLight</source>
        <translation>Visible light</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>TheInputRangeIs</source>
        <translation>Input range</translation>
    </message>
    <message>
        <source>TheNumberOfRulesReachesAnUpperLimit</source>
        <translation>The number of rules has reached the upper limit.</translation>
    </message>
</context>
<context>
    <name>Ovrana::ToolBarWidget</name>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ExportDocumentQcZErtiIMt</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>Ovrana::UnitCellWidget</name>
    <message>
        <source>PleaseEnterThe</source>
        <translation>Please enter</translation>
    </message>
</context>
<context>
    <name>Ovrana::UnreadablePictures</name>
    <message>
        <source>CannotOpen%1%2</source>
        <translation>Cannot open &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>TheFileDoesNotExist</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>NotAJpegPicture</source>
        <translation>it is not a JPEG picture</translation>
    </message>
    <message>
        <source>TheFileCannotBeRead</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>TheImageIsDamaged</source>
        <translation>its image is damaged and cannot be decoded</translation>
    </message>
    <message>
        <source>ThePictureDataIsDamaged</source>
        <translation>the file is damaged or cut short: its picture data cannot be read</translation>
    </message>
    <message>
        <source>NotAValidPicture</source>
        <translation>the library holds it as no valid picture</translation>
    </message>
    <message numerus="yes">
        <source>AndMoreFiles</source>
        <translation>
            <numerusform>and %n more file</numerusform>
            <numerusform>and %n more files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ovrana::ViewWidget</name>
    <message>
        <source>InTheLoad</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>OnlyPreviewsAreSuppoASOaVpBI</source>
        <translation>Only the first %1 pictures can be previewed.</translation>
    </message>
    <message>
        <source>ElectricHeatMapMWjFjLDOX</source>
        <translation>Radiometric picture</translation>
    </message>
    <message>
        <source>TheLithographicHeatMzFpMGFQx</source>
        <translation>Offline radiometric picture</translation>
    </message>
    <message>
        <source>OrdinaryImagesrXaHHLRFiM</source>
        <translation>Ordinary picture</translation>
    </message>
    <message>
        <source>DZJTRPgNuGhmHIFNvw</source>
        <translation>A picture of that name already exists. Rename it to </translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Ovrana::VoiceRemark</name>
    <message>
        <source>VoiceRemarkUnreadable</source>
        <translation>The voice remark could not be played: its sound could not be read.</translation>
    </message>
    <message>
        <source>VoiceOutputMissing</source>
        <translation>The voice remark could not be played: the sound output of this installation is missing.</translation>
    </message>
    <message>
        <source>NoSoundOutputDevice</source>
        <translation>The voice remark could not be played: no sound output device was found.</translation>
    </message>
    <message>
        <source>VoiceOutputStopped</source>
        <translation>The voice remark could not be played: the sound output stopped with an error.</translation>
    </message>
</context>
<context>
    <name>Ovrana::WorkAreaWidget</name>
    <message>
        <source>FailureRRQXzfopMPoYkZmm</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>ImageParametersAreApLMpWHmqi</source>
        <translation>Applying parameters to all pictures</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>NumberOfFailures</source>
        <translation> failures</translation>
    </message>
    <message numerus="yes">
        <source>CameraPicturesKeptOwnParameters</source>
        <translation>
            <numerusform>%n camera picture kept its own measurement parameters: its temperatures were measured with them</numerusform>
            <numerusform>%n camera pictures kept their own measurement parameters: their temperatures were measured with them</numerusform>
        </translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>UnsavedDataWillBeLosvfxLfsck</source>
        <translation>Unsaved analysis data will be lost. Quit anyway?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ImageAnalysisFailurerJyCofHy</source>
        <translation>Image analysis failed</translation>
    </message>
    <message>
        <source>TheDisplayModeCannotBeShownqTfRwXoe</source>
        <translation>This display mode cannot be shown for the picture</translation>
    </message>
    <message>
        <source>SomeFilesCannotBeAnaPFZgLvzn</source>
        <translation>Some files cannot be analysed</translation>
    </message>
    <message>
        <source>NormalImagesDoNotSupFjoXJtqt</source>
        <translation>Normal images do not support analysis</translation>
    </message>
    <message>
        <source>TemperatureFrameTooSmall</source>
        <translation>No temperatures can be computed for this picture: its thermal frame of %1 × %2 pixels is smaller than the %3 × %3 pixels the temperature conversion needs. Values show as --.</translation>
    </message>
    <message>
        <source>TemperaturesNotComputed</source>
        <translation>No temperatures can be computed for this picture with its calibration data and thermal parameters. Values show as --.</translation>
    </message>
    <message>
        <source>TheSizeOfTheOriginaltmscAskw</source>
        <translation>The original text remark is longer than can be saved and will be shortened. Save anyway?</translation>
    </message>
    <message>
        <source>SaveFailed%1</source>
        <translation>Save failed: %1</translation>
    </message>
    <message>
        <source>TheFile%1NoLongerExistsUse%2</source>
        <translation>the file &quot;%1&quot; no longer exists. Use &quot;%2&quot; to save the picture in a new file</translation>
    </message>
    <message>
        <source>PicturesWithoutDatagenaucfh</source>
        <translation>the picture holds no analysis data</translation>
    </message>
    <message>
        <source>NoWritePermissionForTheFile%1Use%2</source>
        <translation>there is no permission to write the file &quot;%1&quot;. Use &quot;%2&quot; to save the picture in a new file</translation>
    </message>
    <message>
        <source>TheFile%1CouldNotBeWritten</source>
        <translation>the file &quot;%1&quot; could not be written</translation>
    </message>
    <message>
        <source>SaveFailedNJOLQ1E0</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>SaveSuccess</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>ElectricHeatMapMWjFjLDOX</source>
        <translation>Radiometric picture</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>OpenFolder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>DoYouWantToSaveYourCQFFlwqKq</source>
        <translation>Do you want to save your changes to this picture?</translation>
    </message>
    <message>
        <source>Statistical</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>MBfYlXQMiYrxAKkNAH</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>TheMinimumValue</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>TheMaximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>FilePath</source>
        <translation>File path</translation>
    </message>
    <message>
        <source>xYyCxaTr</source>
        <translation>K</translation>
    </message>
    <message>
        <source>DegreeF</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>DegreeC</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>TemperatureMeasurementUnit</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Distance unit</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>M</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperCOFDvJQz</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>ExportFailure</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>OpenFile</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>ExportSuccessful</source>
        <translation>Export successful. </translation>
    </message>
    <message>
        <source>GlobalRulePropertynTHuhGzCoq</source>
        <translation>Global rule properties</translation>
    </message>
    <message>
        <source>TheFile%1CannotBeWritten</source>
        <translation>%1 cannot be written</translation>
    </message>
    <message>
        <source>ThePictureHasNoTemperatures</source>
        <translation>the temperatures of this picture could not be computed</translation>
    </message>
    <message>
        <source>WrittenTo%1</source>
        <translation>Written to %1</translation>
    </message>
    <message>
        <source>SavedTo%1</source>
        <translation>Saved to %1.</translation>
    </message>
    <message>
        <source>ThePictureCouldNotBeDecoded</source>
        <translation>the picture could not be decoded</translation>
    </message>
    <message>
        <source>ThePictureCannotBeSavedAs%1</source>
        <translation>the picture cannot be encoded as %1</translation>
    </message>
    <message>
        <source>TheFile%1CannotBeWritten%2</source>
        <translation>%1 cannot be written (%2)</translation>
    </message>
    <message>
        <source>ThePicture%1IsStillBeingImported</source>
        <translation>the picture &quot;%1&quot; is still being copied into the library, and its file is the one it was imported from. Save it once the import has finished</translation>
    </message>
    <message>
        <source>TheFile%1NowHoldsAnotherPictureUse%2</source>
        <translation>the file &quot;%1&quot; now holds another picture, written there since this one was opened. Use &quot;%2&quot; to save this picture in a new file</translation>
    </message>
    <message>
        <source>TheFile%1WasChangedElsewhereReplaceIt</source>
        <translation>The file &quot;%1&quot; was changed by another window or program since it was opened here. Replace it with this picture? What was saved there is then lost.</translation>
    </message>
    <message>
        <source>NotSavedTheFile%1KeepsWhatWasSavedThere</source>
        <translation>Not saved: the file &quot;%1&quot; keeps what the other window or program saved there.</translation>
    </message>
</context>
<context>
    <name>Ovrana::WorkWidget</name>
    <message>
        <source>FullScreen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>QuitFullScreen</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <source>TemperatureIsPseudocmmFZGxQp</source>
        <translation>Temperatures are shown in pseudo colours from the palette</translation>
    </message>
</context>
<context>
    <name>ParamSettingDock</name>
    <message>
        <source>ParamSettingDock</source>
        <translation>Measurement parameters</translation>
    </message>
</context>
<context>
    <name>PictureConfigUI</name>
    <message>
        <source>PictureConfigUI</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>PictureUnitConfiguraXrKkukNr</source>
        <translation>Picture cell settings</translation>
    </message>
</context>
<context>
    <name>PictureCoverWgt</name>
    <message>
        <source>PictureCoverWgt</source>
        <translation>Picture cover</translation>
    </message>
</context>
<context>
    <name>PictureTypeSelector</name>
    <message>
        <source>PictureTypeSelector</source>
        <translation>Picture type</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>PseudoColorBarWidget</name>
    <message>
        <source>PseudoColorBarWidget</source>
        <translation>Palette bar</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>DatabaseInitializatiIvidwNUv</source>
        <translation>The picture library database could not be opened. The program will close.</translation>
    </message>
    <message>
        <source>TheDatabaseUpgradeFaMmYarheG</source>
        <translation>The database upgrade failed. The program goes on with the previous database.</translation>
    </message>
    <message>
        <source>xYyCxaTr</source>
        <translation>K</translation>
    </message>
    <message>
        <source>DegreeF</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>DegreeC</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>M</source>
        <translation>m</translation>
    </message>
    <message>
        <source>SelectTheCellToAddTefEFakPIp</source>
        <translation>Select the cell to add text</translation>
    </message>
    <message>
        <source>CUSTOMER/SITE: </source>
        <translation>CUSTOMER/SITE: </translation>
    </message>
    <message>
        <source>ADDRESS: </source>
        <translation>ADDRESS: </translation>
    </message>
    <message>
        <source>THERMOGRAPHY DATA: </source>
        <translation>THERMOGRAPHY DATE: </translation>
    </message>
    <message>
        <source>THERMOGRAPHER: </source>
        <translation>THERMOGRAPHER: </translation>
    </message>
    <message>
        <source>[CUSTOMER/SITE]</source>
        <translation>[CUSTOMER/SITE]</translation>
    </message>
    <message>
        <source>[ADDRESS]</source>
        <translation>[ADDRESS]</translation>
    </message>
    <message>
        <source>[THERMOGRAPHER]</source>
        <translation>[THERMOGRAPHER]</translation>
    </message>
    <message>
        <source>TemperatureMeasuremelqprMMLr</source>
        <translation>Temperature measurements</translation>
    </message>
    <message>
        <source>TheHighTemperatureUJTTMQCHkZ</source>
        <translation>Maximum temperature</translation>
    </message>
    <message>
        <source>TheLowTemperatureneVDMxkXB</source>
        <translation>Minimum temperature</translation>
    </message>
    <message>
        <source>TheAverageTemperatureLrWRIyq</source>
        <translation>Average temperature</translation>
    </message>
    <message>
        <source>TheCenterTemperaturexoAZtzJd</source>
        <translation>Centre temperature</translation>
    </message>
    <message>
        <source>TemperatureDifference</source>
        <translation>Temperature difference</translation>
    </message>
    <message>
        <source>TheAppendixOnPageClDleEvaGt</source>
        <translation>Appendix page</translation>
    </message>
    <message>
        <source>ThereIsNoHeatcOvjWepmcj</source>
        <translation>No thermal picture</translation>
    </message>
    <message>
        <source>ThePictureCouldNotBeDrawnhKqWzMuv</source>
        <translation>The picture could not be drawn</translation>
    </message>
    <message>
        <source>TheCoverPagekICbwtNWrg</source>
        <translation>Cover page</translation>
    </message>
    <message>
        <source>SummaryPageYqpmBgbduR</source>
        <translation>Summary page</translation>
    </message>
    <message>
        <source>PlaceZqdKwAWwZX</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>DeviceName</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>PictureNumber</source>
        <translation>Picture number</translation>
    </message>
    <message>
        <source>RatedCurrentFMztikPJfl</source>
        <translation>Rated current</translation>
    </message>
    <message>
        <source>LoadCurrentSHrReoWzJl</source>
        <translation>Load current</translation>
    </message>
    <message>
        <source>InstrumentSerialNumbylYnyDkh</source>
        <translation>Instrument serial number</translation>
    </message>
    <message>
        <source>TestEquipmentoktBBSvPSL</source>
        <translation>Test equipment</translation>
    </message>
    <message>
        <source>TheRadiationCoefficingGlMsgn</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>TheTestDistancevYIthlNLCq</source>
        <translation>Test distance</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>TheEnvironmentTemperCOFDvJQz</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>TheWeather</source>
        <translation>Weather</translation>
    </message>
    <message>
        <source>WindSpeed</source>
        <translation>Wind speed</translation>
    </message>
    <message>
        <source>TestingConditionwKLeZnYHuf</source>
        <translation>Testing conditions</translation>
    </message>
    <message>
        <source>ImageInformationiSyPLtIhMm</source>
        <translation>Image information</translation>
    </message>
    <message>
        <source>InstrumentModelgIjAkWrhgo</source>
        <translation>Instrument model</translation>
    </message>
    <message>
        <source>InstrumentSerialNumbhFPKCCjK</source>
        <translation>Instrument serial number</translation>
    </message>
    <message>
        <source>ShootingTimemNWeGOCiNp</source>
        <translation>Shooting time</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Emissivity</source>
        <translation>Emissivity</translation>
    </message>
    <message>
        <source>ReflectingTheTemperaLWgPJKU</source>
        <translation>Reflected temperature</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>ExpertTemperatureMeauLYJtgMv</source>
        <translation>Expert temperature measurement</translation>
    </message>
    <message>
        <source>GlobalTemperatureMeaqtUaepwX</source>
        <translation>Global temperature measurement</translation>
    </message>
    <message>
        <source>TheFileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>AnnotationmbZXFoJNyH</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>JudgmentCriteriaBaseFlqxOnUs</source>
        <translation>Judgment criteria based on temperature difference</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>HptgpJnWnyOXlBZPJn</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>LaterMaintenancepfvmbppjiS</source>
        <translation>Later maintenance</translation>
    </message>
    <message>
        <source>ImmediateRepairRRoAwceNnk</source>
        <translation>Immediate repair</translation>
    </message>
    <message>
        <source>TheTextRemarksMRIZhdaCec</source>
        <translation>Text remark</translation>
    </message>
</context>
<context>
    <name>RadioMetricConfigUI</name>
    <message>
        <source>RadioMetricConfigUI</source>
        <translation>Heat map cell</translation>
    </message>
    <message>
        <source>HeatMapUnitConfigurajCkLAmSm</source>
        <translation>Heat map cell settings</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>TheTemperatureInformEAfpviLO</source>
        <translation>Temperature information</translation>
    </message>
    <message>
        <source>PseudoColorBarPNcrBkzPFZ</source>
        <translation>Colour bar</translation>
    </message>
</context>
<context>
    <name>RelatedPicSelectWidget</name>
    <message>
        <source>RelatedPicSelectWidget</source>
        <translation>Linked heat map</translation>
    </message>
    <message>
        <source>AssociatedHeatMapDMbVPDrOuZ</source>
        <translation>Linked heat map</translation>
    </message>
</context>
<context>
    <name>RelatedTempRuleSelectWidget</name>
    <message>
        <source>RelatedTempRuleSelectWidget</source>
        <translation>Linked rule</translation>
    </message>
    <message>
        <source>AssociationRulesqQRYggAqjc</source>
        <translation>Linked rule</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>RenameDialog</source>
        <translation>Rename pictures</translation>
    </message>
</context>
<context>
    <name>ReportTemplateSettingWidget</name>
    <message>
        <source>ReportTemplateSettingWidget</source>
        <translation>Page layout</translation>
    </message>
    <message>
        <source>ThePageLayoutAWgSQLEvC</source>
        <translation>Page layout</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>-</translation>
    </message>
    <message>
        <source>ReplaceTheTemplateSaRgKRqzxR</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>SaveAsTemplateDialog</name>
    <message>
        <source>SaveAsTemplateDialog</source>
        <translation>Save as template</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>CurrentTemplateswPYhufehKN</source>
        <translation>Current templates</translation>
    </message>
</context>
<context>
    <name>ScrollAreaItemWgt</name>
    <message>
        <source>ScrollAreaItemWgt</source>
        <translation>Picture group</translation>
    </message>
</context>
<context>
    <name>SummaryItemConfigUI</name>
    <message>
        <source>SummaryItemConfigUI</source>
        <translation>Summary table</translation>
    </message>
    <message>
        <source>TableCellConfiguratiPWVJZGgS</source>
        <translation>Table cell settings</translation>
    </message>
</context>
<context>
    <name>TempDiffTableConfigUI</name>
    <message>
        <source>TempDiffTableConfigUI</source>
        <translation>Temperature difference table settings form</translation>
    </message>
    <message>
        <source>TemperatureUnitConfinNHTSwSk</source>
        <translation>Temperature difference table settings</translation>
    </message>
    <message>
        <source>TemperatureDifferencUERjilvX</source>
        <translation>Temperature difference (%1)</translation>
    </message>
</context>
<context>
    <name>TempDiffWarnSettingWidget</name>
    <message>
        <source>TempDiffWarnSettingWidget</source>
        <translation>Temperature difference warning levels</translation>
    </message>
</context>
<context>
    <name>TempResConfigUI</name>
    <message>
        <source>TempResConfigUI</source>
        <translation>Rule results</translation>
    </message>
    <message>
        <source>TemperatureMeasuremeqMLYZJvh</source>
        <translation>Temperature measurement table settings</translation>
    </message>
</context>
<context>
    <name>TempResultWidget</name>
    <message>
        <source>TempResultWidget</source>
        <translation>Listed values</translation>
    </message>
    <message>
        <source>AccordingToItemYQVaqjdvcZ</source>
        <translation>Values to list</translation>
    </message>
    <message>
        <source>TheHighTemperatureUJTTMQCHkZ</source>
        <translation>Maximum temperature</translation>
    </message>
    <message>
        <source>TheLowTemperatureneVDMxkXB</source>
        <translation>Minimum temperature</translation>
    </message>
    <message>
        <source>TheAverageTemperatureLrWRIyq</source>
        <translation>Average temperature</translation>
    </message>
    <message>
        <source>TheCenterTemperaturexoAZtzJd</source>
        <translation>Centre temperature</translation>
    </message>
    <message>
        <source>TemperatureDifference</source>
        <translation>Temperature difference</translation>
    </message>
</context>
<context>
    <name>TextAnnotationConfigUI</name>
    <message>
        <source>TextAnnotationConfigUI</source>
        <translation>Text remark settings form</translation>
    </message>
    <message>
        <source>TextRemarksUnitConfiAKNDkoQj</source>
        <translation>Text remark settings</translation>
    </message>
</context>
<context>
    <name>TextEditWidget</name>
    <message>
        <source>TextEditWidget</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>ContentFPJWQHEQ</source>
        <translation>Content</translation>
    </message>
</context>
<context>
    <name>TextUnitConfigUI</name>
    <message>
        <source>TextUnitConfigUI</source>
        <translation>Text cell</translation>
    </message>
    <message>
        <source>TextUnitConfiguratiohBwJabJT</source>
        <translation>Text settings</translation>
    </message>
</context>
<context>
    <name>ThumbnailWidget</name>
    <message>
        <source>ThumbnailWidget</source>
        <translation>Thumbnails</translation>
    </message>
</context>
<context>
    <name>UnitCellWidget</name>
    <message>
        <source>UnitCellWidget</source>
        <translation>Cell</translation>
    </message>
</context>
<context>
    <name>ViewWidget</name>
    <message>
        <source>ViewWidget</source>
        <translation>Pictures</translation>
    </message>
</context>
<context>
    <name>WidthAndHeightSettingWidget</name>
    <message>
        <source>SizeGCHK1ERN</source>
        <translation>Size (cm)</translation>
    </message>
    <message>
        <source>WidthAndHeightSettingWidget</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>WorkAreaWidgetClass</name>
    <message>
        <source>WorkAreaWidget</source>
        <translation>Work area</translation>
    </message>
</context>
<context>
    <name>WorkWidget</name>
    <message>
        <source>WorkWidget</source>
        <translation>Canvas</translation>
    </message>
</context>
<context>
    <name>Ovrana::ReportWriter</name>
    <message>
        <source>ReportDocumentIncomplete</source>
        <translation>the document was not completely made</translation>
    </message>
</context>
<context>
    <name>Ovrana::SettingsNotStoredTip</name>
    <message>
        <source>SettingsNotSavedBecause</source>
        <translation>The settings file could not be written (%1).</translation>
    </message>
    <message>
        <source>SettingsNotSaved</source>
        <translation>The settings file could not be written.</translation>
    </message>
    <message>
        <source>SettingsNotSavedTitle</source>
        <translation>Settings not saved</translation>
    </message>
    <message>
        <source>EarlierSettingStays</source>
        <translation>The earlier setting stays in place.</translation>
    </message>
</context>
</TS>
