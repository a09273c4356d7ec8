// The interstitial is one host call.
#include "bridge/InterstitialView.h"

#include "bridge/HostBridge.h"

void InterstitialView::show() {
    HostBridge::callHost("showAdInterstitial", "()V");
}
