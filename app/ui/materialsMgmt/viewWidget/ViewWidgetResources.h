#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGETRESOURCES_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGETRESOURCES_H

namespace Ovrana {

// Registers the grouped view's pictures (fold arrows, and through the frame
// the colour-tag labels and the loading animation). Safe to call often.
void initViewWidgetResources();

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_VIEWWIDGETRESOURCES_H
