// Sharing is the host's "shareApp".
#include "bridge/Share.h"

#include "bridge/HostBridge.h"

void Share::share() {
    HostBridge::callHost("shareApp", "()V");
}
