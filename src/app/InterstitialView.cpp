// The interstitial is one host call.
#include "app/InterstitialView.h"

#include "app/HostBridge.h"

void InterstitialView::show() {
    HostBridge::callHost("showAdInterstitial", "()V");
}
