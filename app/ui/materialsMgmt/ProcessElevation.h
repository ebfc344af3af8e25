#ifndef APP_UI_MATERIALSMGMT_PROCESSELEVATION_H
#define APP_UI_MATERIALSMGMT_PROCESSELEVATION_H

namespace Ovrana {

// True only when the program runs with administrator rights.
bool isProcessElevated();

// Another instance of the program with administrator rights, for the
// program's own command line; true when this one already has them. The
// current process keeps running; ending it is the caller's decision.
bool relaunchElevated();

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_PROCESSELEVATION_H
