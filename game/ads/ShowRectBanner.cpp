/*
 * Looks the manager up afresh on each enable and does nothing without one.
 */
#include "ads/ShowRectBanner.h"

#include "ads/CustomAdmanager.h"

NW_REGISTER(ShowRectBanner)

void ShowRectBanner::OnEnable() {
    if (CustomAdmanager* d = CustomAdmanager::instance.Get()) d->ShowRectBanner();
}
