// The interstitial is one host call.
#include "bridge/InterstitialView.h"

#include "bridge/HostActivity.h"

void InterstitialView::show() {
    HostActivity::call("showAdInterstitial", "()V");
}
