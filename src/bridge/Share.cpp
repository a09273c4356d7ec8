// Sharing is the host's "shareApp".
#include "bridge/Share.h"

#include "bridge/HostActivity.h"

void Share::share() {
    HostActivity::call("shareApp", "()V");
}
